/*
 * Writes program texts to the standard streams, flushing each at once; attach has nothing to
 * connect here.
 */
#include "process/ProgramOutput.h"

#include <cstdio>

namespace tavrel::programoutput {

void attach() {}

void say(const std::string& /*title*/, const std::string& text, bool error)
{
    std::FILE* out = error ? stderr : stdout;
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

} // namespace tavrel::programoutput
