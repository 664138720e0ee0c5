/*
 * Appends a separator and the About entry to the window's system menu, and catches the entry's
 * command in a native event filter installed on the whole application. The filter also compares
 * the message's window, so the same command number sent to another window passes on untouched.
 */
#include "window/AboutEntry.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace tavrel {

namespace {

constexpr UINT kAboutCommand = 0x10;

// Sends the window's About command from its system menu to showAbout; every
// other system command goes on to the default handling.
class AboutCommandFilter : public QObject, public QAbstractNativeEventFilter {
public:
    AboutCommandFilter(QWidget* window, std::function<void()> showAbout)
        : QObject(window), m_window(window), m_showAbout(std::move(showAbout))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~AboutCommandFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // Windows uses the low four bits of wParam itself, so they are masked off: 0x10 and 0x13
        // both match kAboutCommand, whose own low four bits must stay zero.
        if (msg->message != WM_SYSCOMMAND || (msg->wParam & 0xFFF0) != kAboutCommand ||
            msg->hwnd != reinterpret_cast<HWND>(m_window->winId()))
            return false;
        m_showAbout();
        return true;
    }

private:
    QWidget* m_window;
    std::function<void()> m_showAbout;
};

} // namespace

void installAboutEntry(QWidget* window, QMenu*, std::function<void()> showAbout)
{
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    // FALSE yields the window's own copy of the system menu, which may be changed. With no menu,
    // neither the entry nor the filter is added.
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    const std::wstring text = kAboutMenuText.toStdWString();
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kAboutCommand, text.c_str());
    new AboutCommandFilter(window, std::move(showAbout)); // owned by the window
}

} // namespace tavrel
