#pragma once

namespace tavrel {

// Whether the open terminal `fd` is the far side of a pseudo-terminal, whose
// kernel keeps no account of the bytes written that its master has not read.
bool isPseudoTerminal(int fd);

} // namespace tavrel
