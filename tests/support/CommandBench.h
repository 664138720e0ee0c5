#pragma once

#include "FakePort.h"
#include "RecordingOperator.h"
#include "commands/Command.h"

namespace tavrel::test {

// A command procedure's surroundings on a virtual clock: a fake port for
// the module's side and an operator that records what the command showed.
struct CommandBench {
    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
};

} // namespace tavrel::test
