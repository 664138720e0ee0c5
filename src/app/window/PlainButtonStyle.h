#pragma once

#include <QProxyStyle>
#include <QStringList>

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

    // Makes this, over the style the application has now, its style; over
    // Fusion instead of a style that animates while idle (Windows' own),
    // unless the operator chose the style (-style, QT_STYLE_OVERRIDE).
    static void install();
    // The style install() builds on, for the style `present`.
    static QString quietStyleName(const QString& present, const QStringList& arguments,
                                  bool overridden);
};

} // namespace tavrel
