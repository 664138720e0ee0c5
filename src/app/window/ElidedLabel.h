#pragma once

#include <QLabel>

namespace tavrel {

// A one-line label that keeps its whole text but, where the text is wider
// than the label, shows it elided in the middle, so both ends stay in view;
// the whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // What the label shows in its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrel
