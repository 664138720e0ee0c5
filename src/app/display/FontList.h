#pragma once

#include <QStringList>

// The font sizes of the text dialogs, in list order: "16x32", then "8x16".
QStringList fontSizes();
