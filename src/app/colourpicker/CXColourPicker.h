#pragma once

#include "protocol/Colour.h"

#include <QPushButton>

namespace tavrel {

// A push button that shows a colour as a swatch with a drop-down arrow and
// opens the palette popup below itself when clicked. It holds its colour
// (GetColor, SetColor) and sixteen custom colours of its own.
class CXColourPicker : public QPushButton {
    Q_OBJECT
public:
    explicit CXColourPicker(QWidget* pParent = nullptr);

    // Stores the colour and repaints the button at once.
    void SetColor(ColorRef crColor);
    // Grey (192, 192, 192) while the button is disabled.
    ColorRef GetColor() const { return m_crColor; }

    // The control id the window gave this button (its objectName).
    int controlId() const;

signals:
    // An accepted colour differs from the old one.
    void colorChange(tavrel::ColorRef crColor, int nId);
    void popupOpened(tavrel::ColorRef crColor, int nId);
    // The popup ended; sent before colorAccept or colorCancel.
    void popupClosed(tavrel::ColorRef crColor, int nId);
    void colorAccept(tavrel::ColorRef crColor, int nId);
    void colorCancel(tavrel::ColorRef crColor, int nId);

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void OnClicked();
    void OnSelChange(ColorRef crColor);
    void OnSelEndOK(ColorRef crColor);
    void OnSelEndCancel(ColorRef crColor);
    void OnEnable(bool bEnable);
    void DrawItem(QPainter& p, QRect rect);

    ColorRef m_crColor;
    ColorRef m_crEnabledColor;
    ColorRef m_crCustom[16];
    bool m_bEnabled = true;
};

} // namespace tavrel
