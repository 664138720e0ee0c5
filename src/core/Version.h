#pragma once

// The one version of the console, tavrel-cli and tavrel-emulator, set by the
// top CMake project's VERSION (such as "1.0.0").
namespace tavrel::version {
const char* text();
} // namespace tavrel::version
