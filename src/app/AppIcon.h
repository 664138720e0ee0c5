#pragma once

#include <QIcon>

// The window icon: a small screen on a module board, drawn at start.
namespace AppIcon {
QIcon icon();
}
