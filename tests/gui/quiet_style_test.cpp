// The console's style is quiet when idle: over Windows' own style, which
// pulses the default button without end, it builds on Fusion instead, unless
// the operator chose a style.
#include "window/PlainButtonStyle.h"

#include <QApplication>
#include <QtTest>

namespace tavrel::test {

class QuietStyleTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this first and then runs theStyleBuiltOn() once for each row. The values of a
    // row must follow the order of the columns.
    void theStyleBuiltOn_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<QString>("chosen");
        const QStringList plain{"tavrel-interface.exe"};
        QTest::newRow("Windows' own") << "windowsvista" << plain << false << "fusion";
        // Only the case differs, so the comparison of names must ignore it.
        QTest::newRow("by another name") << "WindowsVista" << plain << false << "fusion";
        QTest::newRow("-style given")
            << "windowsvista" << QStringList{"tavrel-interface.exe", "-style", "windowsvista"}
            << false << "windowsvista";
        QTest::newRow("-style= given")
            << "windowsvista" << QStringList{"tavrel-interface.exe", "-style=windowsvista"} << false
            << "windowsvista";
        // The override is passed in as a flag, so the test need not touch the environment. It
        // keeps the present style just as an argument does.
        QTest::newRow("QT_STYLE_OVERRIDE") << "windowsvista" << plain << true << "windowsvista";
        // A style other than Windows' own is kept under its name, with no choice made by the
        // operator.
        QTest::newRow("Fusion") << "fusion" << plain << false << "fusion";
        QTest::newRow("Windows classic") << "windows" << plain << false << "windows";
    }
    void theStyleBuiltOn()
    {
        // Each name and type must match a column added above, or Qt Test aborts.
        QFETCH(QString, present);
        QFETCH(QStringList, arguments);
        QFETCH(bool, overridden);
        QFETCH(QString, chosen);
        QCOMPARE(PlainButtonStyle::quietStyleName(present, arguments, overridden), chosen);
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::QuietStyleTest)
#include "quiet_style_test.moc"
