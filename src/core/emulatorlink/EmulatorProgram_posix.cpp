/*
 * Names the program and link option where local sockets exist.
 */
#include "emulatorlink/EmulatorProgram.h"

namespace tavrel::emulatorprogram {

const char* fileName()
{
    return "tavrel-emulator";
}

const char* linkOption()
{
    return "--local";
}

} // namespace tavrel::emulatorprogram
