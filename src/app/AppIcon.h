#pragma once

#include <QIcon>

// The window icon: a small screen on a module board, drawn at start.
namespace tavrel::appicon {
QIcon icon();
} // namespace tavrel::appicon
