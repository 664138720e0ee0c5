#include "FontList.h"

#include <QComboBox>

void fillFontList(QComboBox* list)
{
    list->clear();
    list->addItems({QStringLiteral("16x32"), QStringLiteral("8x16")});
    list->setCurrentIndex(0);
}
