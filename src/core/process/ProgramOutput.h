#pragma once

#include <string>

// Where a window program's own texts go: its help, its version and the reason
// it cannot start. On Windows the console and the emulator are window
// programs, which start without a console: run from a command prompt they
// write to that prompt's console, with their output redirected they write
// there, and started from the Start menu or Explorer they show the text in a
// message box. Elsewhere standard output and standard error are always there.
namespace tavrel::programoutput {

// Connects standard output and standard error to the console of whoever
// started the program, where they lead nowhere; call it first thing in main().
void attach();

// `text` (one or more lines) on standard output, or standard error when
// `error` is set; in a message box titled `title` where neither leads anywhere.
void say(const std::string& title, const std::string& text, bool error);

} // namespace tavrel::programoutput
