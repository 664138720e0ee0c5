#pragma once

#include <QString>

// The application's name, the caption of message boxes that have none of their own.
namespace tavrel::appinfo {
inline const QString kName = QStringLiteral("Tavrel_Interface");
} // namespace tavrel::appinfo
