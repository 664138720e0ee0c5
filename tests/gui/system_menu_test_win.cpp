// The window's Windows-only parts: its About entry on the system menu and the
// port list from the system. The window is a real one (the windows platform),
// so the system menu is the one Windows shows.
#include "ModalHelper.h"
#include "dialogs/CAboutDlg.h"
#include "window/AboutEntry.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/PortList.h"

#include <QPushButton>
#include <QSerialPortInfo>
#include <QStyle>
#include <QtTest>
#include <windows.h>

using namespace tavrel;
using namespace tavrel::test;

namespace {

std::unique_ptr<Port> noPort(const std::string&, const std::string&, OpenError& error)
{
    error = {OpenStep::Create, "no port in this test"};
    return nullptr;
}

QString menuText(HMENU menu, int position)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return QString::fromWCharArray(text);
}

} // namespace

class SystemMenuTest : public QObject {
    Q_OBJECT
private slots:
    void aboutIsTheLastEntryOfTheSystemMenuAfterASeparator()
    {
        CTavrel_InterfaceDlg dlg{noPort};
        const HWND hwnd = reinterpret_cast<HWND>(dlg.winId());
        const HMENU menu = ::GetSystemMenu(hwnd, FALSE);
        QVERIFY(menu);
        const int count = ::GetMenuItemCount(menu);
        QVERIFY(count >= 2);
        QCOMPARE(::GetMenuItemID(menu, count - 1), UINT(0x10));
        QCOMPARE(menuText(menu, count - 1), QString("&About Tavrel_Interface..."));
        QVERIFY(::GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    }

    void theAboutCommandOpensTheAboutBoxOthersPassOn()
    {
        CTavrel_InterfaceDlg dlg{noPort};
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const HWND hwnd = reinterpret_cast<HWND>(dlg.winId());
        QString title;
        whenModalOf<CAboutDlg>([&title](CAboutDlg* about) {
            title = about->windowTitle();
            about->reject();
        });
        // As the system menu posts it when the entry is chosen.
        QVERIFY(::PostMessageW(hwnd, WM_SYSCOMMAND, 0x10, 0));
        QTRY_COMPARE(title, QString("About Tavrel_Interface"));
        // Every other command still reaches Windows.
        QVERIFY(::PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0));
        QTRY_VERIFY(::IsIconic(hwnd));
    }

    void theStyleIsWindowsOwn()
    {
        QCOMPARE(QApplication::style()->name().toLower(), QString("windowsvista"));
    }

    void theContextMenuHasNoAboutEntryOnWindows()
    {
        QWidget window;
        QMenu menu;
        installAboutEntry(&window, &menu, [] {});
        QVERIFY(menu.actions().isEmpty());
    }

    void portsAreComOneToSeventeenThenTheSystemsOthersThenTheEmulator()
    {
        const QStringList items = platformPortItems();
        QStringList first;
        for (int i = 1; i <= 17; ++i)
            first << (i < 10 ? QString("COM%1").arg(i) : QString("\\\\.\\COM%1").arg(i));
        QVERIFY(items.size() >= 18);
        QCOMPARE(items.mid(0, 17), first);
        QCOMPARE(items.last(), QString("emulator"));
        // Each port the system has is offered once, however it is written.
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            const QString bare = info.portName().toUpper();
            const QString prefixed = "\\\\.\\" + bare;
            int seen = 0;
            for (const QString& item : items)
                seen += item.toUpper() == bare || item.toUpper() == prefixed ? 1 : 0;
            QVERIFY2(seen == 1, qPrintable(info.portName()));
        }
    }
};

// A real window: the system menu exists only there.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication app(argc, argv);
    SystemMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "system_menu_test_win.moc"
