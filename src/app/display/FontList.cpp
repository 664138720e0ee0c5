/*
 * Supplies the fixed list of font sizes, built on each call.
 */
#include "FontList.h"

namespace tavrel {

QStringList fontSizes()
{
    return {QStringLiteral("16x32"), QStringLiteral("8x16")};
}

} // namespace tavrel
