#pragma once

#include <functional>

namespace tavrel {

// Runs `work` on a thread of its own while the calling thread (the window's)
// keeps handling its events: the window repaints, answers the accessibility
// bus and hears Stop. Returns once `work` has ended.
void runOffThread(const std::function<void()>& work);

} // namespace tavrel
