#include "FontList.h"

QStringList fontSizes()
{
    return {QStringLiteral("16x32"), QStringLiteral("8x16")};
}
