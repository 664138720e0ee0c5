#pragma once

#include <QIcon>
#include <QImage>

// The window icon: a small screen on a module board, drawn at start.
namespace tavrel::appicon {
QIcon icon();
// The same picture at any size (the installed icons are drawn from it).
QImage image(int size);
} // namespace tavrel::appicon
