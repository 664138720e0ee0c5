#pragma once

#include <QProxyStyle>

namespace tavrel {

// The platform's style, except that the OK, Cancel and other buttons of
// message boxes and button boxes show their text only, without icons.
class PlainButtonStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over `base` (taken over), or over the platform's own style.
    explicit PlainButtonStyle(QStyle* base = nullptr);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Makes this, over the style the application has now, its style.
    static void install();
};

} // namespace tavrel
