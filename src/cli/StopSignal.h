#pragma once

// Ctrl-C (SIGINT) and SIGTERM as a stop request: the handler only notes the
// signal, and the running command sees it the next time it asks whether to
// stop (at its next row or block).
namespace tavrel::stopsignal {

// Installs the handlers for SIGINT and SIGTERM (each platform in a file of
// its own: StopSignal_posix.cpp, StopSignal_win.cpp).
void install();
// A script read from standard input: from now on a stop request also ends
// that input at once, so a run waiting for its next line ends without it.
void endInputOnStop();
// The signal that asked to stop, 0 when none came.
int received();
// Notes a signal (the handlers; tests).
void note(int sig);
// Forgets a signal that came (tests).
void reset();
// The exit status for a stop: 128 + the signal (130 for SIGINT, 143 for SIGTERM).
int exitStatus();

} // namespace tavrel::stopsignal
