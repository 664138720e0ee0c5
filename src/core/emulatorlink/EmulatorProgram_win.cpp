/*
 * Names the program and the loopback link option used on Windows.
 */
#include "emulatorlink/EmulatorProgram.h"

namespace tavrel::emulatorprogram {

const char* fileName()
{
    return "tavrel-emulator.exe";
}

const char* linkOption()
{
    return "--local-tcp";
}

} // namespace tavrel::emulatorprogram
