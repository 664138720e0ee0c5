#pragma once

#include <QString>
#include <array>

namespace tavrel {

// The seven pairs of coordinate texts the pixel, drawing, text and picture
// dialogs share as defaults. Texts, not numbers: a dialog shows exactly what
// was typed the last time its slot was accepted.
class RememberedCoords {
public:
    static constexpr int kSlots = 7;

    RememberedCoords();
    QString x(int slot) const;
    QString y(int slot) const;
    void set(int slot, const QString& x, const QString& y);

private:
    static bool valid(int slot) { return slot >= 1 && slot <= kSlots; }
    std::array<QString, kSlots> m_x;
    std::array<QString, kSlots> m_y;
};

} // namespace tavrel
