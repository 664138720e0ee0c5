/*
 * Keeps the complete text in the label and cuts a copy to the present width at each paint, so a
 * resize needs no extra step.
 */
#include "window/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace tavrel {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // With wrapping on, long text would be laid out over several lines.
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ElidedLabel::setFullText(const QString& text)
{
    setText(text);
    setToolTip(text);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace tavrel
