/*
 * Draws a button that holds a colour and runs the palette popup for it. A click creates the popup,
 * and its signals come back here: hovering changes nothing, while accepting or cancelling emits
 * popupClosed and then the outcome. m_crColor is the colour reported and painted; disabling the
 * button parks it in m_crEnabledColor and puts grey in its place until the button is enabled
 * again.
 */
#include "colourpicker/CXColourPicker.h"

#include "colourpicker/CXColourPopup.h"
#include "colourpicker/ColourPalette.h"
#include "colourpicker/Edges.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace tavrel {

namespace {

constexpr int kEdge = edges::kEdge;
constexpr int kButtonFace = 15;
constexpr ColorRef kDisabledGrey = 0xC0C0C0;

QColor toQColor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

CXColourPicker::CXColourPicker(QWidget* pParent)
    : QPushButton(pParent), m_crColor(kWhite), m_crEnabledColor(palette::systemColour(kButtonFace))
{
    // The popup loads these when it opens and writes them back when it ends, so they last as long
    // as the button.
    std::fill(std::begin(m_crCustom), std::end(m_crCustom), kWhite);
    connect(this, &QPushButton::clicked, this, &CXColourPicker::OnClicked);
}

void CXColourPicker::SetColor(ColorRef crColor)
{
    // Both are set, so a colour given while the button is disabled survives the next
    // OnEnable(true).
    m_crColor = crColor;
    m_crEnabledColor = crColor;
    repaint();
}

int CXColourPicker::controlId() const
{
    // Gives 0 when the object name is empty or not a number.
    return objectName().toInt();
}

void CXColourPicker::OnClicked()
{
    const QPoint below = mapToGlobal(QPoint(0, height()));
    // Not kept or deleted here: the popup shows itself in its constructor and deletes itself on
    // closing.
    auto* popup = new CXColourPopup(this, below, m_crColor, m_crCustom);
    connect(popup, &CXColourPopup::colorChange, this, &CXColourPicker::OnSelChange);
    connect(popup, &CXColourPopup::colorAccept, this,
            [this](ColorRef crColor, int, int) { OnSelEndOK(crColor); });
    connect(popup, &CXColourPopup::colorCancel, this,
            [this](ColorRef crColor, int, int) { OnSelEndCancel(crColor); });
    emit popupOpened(m_crColor, controlId());
}

// The button keeps its colour while the pointer wanders over the palette.
void CXColourPicker::OnSelChange(ColorRef) {}

void CXColourPicker::OnSelEndOK(ColorRef crColor)
{
    const int nId = controlId();
    // Slots called directly by these two signals still read the old colour from GetColor(); by
    // colorChange it is the new one.
    emit popupClosed(crColor, nId);
    emit colorAccept(crColor, nId);
    if (crColor == m_crColor)
        return;
    SetColor(crColor);
    emit colorChange(crColor, nId);
}

void CXColourPicker::OnSelEndCancel(ColorRef crColor)
{
    // Unlike acceptance, the colour is restored before any signal goes out.
    SetColor(crColor);
    const int nId = controlId();
    emit popupClosed(crColor, nId);
    emit colorCancel(crColor, nId);
}

// Only the button's own enable state counts: a disabled window around it
// must not turn the colour it holds grey.
void CXColourPicker::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        const bool bEnable = !testAttribute(Qt::WA_ForceDisabled);
        // A repeated OnEnable(false) would save the grey over the real colour.
        if (bEnable != m_bEnabled)
            OnEnable(bEnable);
    }
    QPushButton::changeEvent(e);
}

void CXColourPicker::OnEnable(bool bEnable)
{
    m_bEnabled = bEnable;
    if (bEnable) {
        m_crColor = m_crEnabledColor;
    } else {
        m_crEnabledColor = m_crColor;
        m_crColor = kDisabledGrey;
    }
    repaint();
}

void CXColourPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_crColor));
    DrawItem(p, rect());
}

void CXColourPicker::DrawItem(QPainter& p, QRect rect)
{
    const QPalette& pal = palette();
    const bool bSelected = isDown();
    edges::drawEdge(p, rect, bSelected ? edges::Edge::Sunken : edges::Edge::Raised, pal);
    // rect is a copy that shrinks in steps, from the outer edge to the swatch; when pressed it
    // also shifts one pixel, taking the arrow and divider with it.
    rect.adjust(kEdge, kEdge, -kEdge, -kEdge);
    p.fillRect(rect, pal.color(QPalette::Button));
    if (bSelected)
        rect.translate(1, 1);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(0, 0, -1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
    rect.adjust(kEdge, kEdge, -kEdge, -kEdge);

    // The arrow box: 7 pixels wide at the right, 4 high around the middle.
    const int nArrowLeft = rect.left() + rect.width() - 7 - 2 * kEdge;
    const int nArrowTop = (rect.top() + rect.top() + rect.height()) / 2 - 2;
    // Sized like the platform's scroll-bar arrows: a third of the bar's
    // thickness plus two, always odd so the point sits on one pixel.
    const int nThumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // An extent of 16 gives 5 + 2 = 7; 18 gives 8, which is raised to 9.
    int n = nThumb / 3 + 2;
    if (n % 2 == 0)
        ++n;
    // Each row is two pixels narrower and starts one further right: n = 7 draws 7, 5, 3 and 1, a
    // triangle pointing down.
    for (int i = 0; n - 2 * i > 0; ++i)
        p.fillRect(QRect(nArrowLeft + 1 + i, nArrowTop + i, n - 2 * i, 1), Qt::black);

    // The divider between the swatch and the arrow.
    rect.setRight(nArrowLeft - kEdge / 2 - 1);
    edges::drawEtchedRight(p, rect, pal);
    rect.setRight(rect.right() - (2 * kEdge + 1));
    // A disabled button shows plain button face where the swatch would be.
    if (!m_bEnabled)
        return;
    p.fillRect(rect, toQColor(m_crColor));
    edges::frameRect(p, rect, Qt::black);
}

} // namespace tavrel
