#pragma once

#include <QString>
#include <QWidget>

namespace tavrel::test {

// The control of that type with that id, or null: every control carries its
// id as its objectName in decimal.
template <typename T> T* control(const QWidget* parent, int id)
{
    return parent->findChild<T*>(QString::number(id));
}

} // namespace tavrel::test
