#pragma once

namespace tavrel {

// A write to a line whose far end has gone must fail and be reported like a
// hang-up, never end the program: each program calls this first thing in
// main(). Where the platform has no such signal it does nothing.
void ignoreBrokenPipes();

} // namespace tavrel
