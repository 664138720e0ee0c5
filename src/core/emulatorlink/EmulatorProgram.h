#pragma once

namespace tavrel::emulatorprogram {

// How the console starts the module emulator on this system, one file per
// platform.

// The program's file as it sits beside the console: "tavrel-emulator", with
// ".exe" on Windows.
const char* fileName();
// The option that names the emulator's end of the local link: "--local" (a
// socket at a path) where the system has local sockets, "--local-tcp" (a
// file that names a loopback port and its token) on Windows.
const char* linkOption();

} // namespace tavrel::emulatorprogram
