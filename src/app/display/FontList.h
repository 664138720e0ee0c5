#pragma once

#include <QStringList>

namespace tavrel {

// The font sizes of the text dialogs, in list order: "16x32", then "8x16".
QStringList fontSizes();

} // namespace tavrel
