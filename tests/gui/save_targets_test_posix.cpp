// The window's save dialogs (Save Traffic, a capture's Save) given a path
// where something other than a regular file stands: refused with what it is,
// the node left as it was, nothing waiting on a FIFO.
#include "ScratchFolder.h"
#include "sidewindows/CaptureWindow.h"
#include "traffic/TrafficWindow.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QtTest>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavrel::test {

namespace fs = std::filesystem;

class SaveTargetsTest : public QObject {
    Q_OBJECT

private:
    // The kinds of node this machine can make in the folder, by name.
    static std::vector<std::pair<std::string, std::string>> makeNodes(const ScratchFolder& folder)
    {
        std::vector<std::pair<std::string, std::string>> made;
        fs::create_directory(folder.path() / "folder.png");
        made.emplace_back("folder.png", "it is a folder, not a regular file");
        if (::mkfifo((folder.path() / "fifo.png").c_str(), 0600) == 0)
            made.emplace_back("fifo.png", "it is a FIFO, not a regular file");
        if (::geteuid() == 0 &&
            ::mknod((folder.path() / "device.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            made.emplace_back("device.png", "it is a character device, not a regular file");
        else
            qInfo("device nodes are made only as root: that case is skipped");
        return made;
    }

private slots:
    void saveTrafficRefusesWhatIsNotARegularFile()
    {
        TrafficLog log;
        TrafficWindow w(log);
        ScratchFolder folder("traffic-targets-");
        for (const auto& [name, cause] : makeNodes(folder)) {
            const fs::file_type before = fs::symlink_status(folder.path() / name).type();
            QString why;
            QVERIFY2(!w.saveTo(QString::fromStdString(folder.file(name)), &why), name.c_str());
            QCOMPARE(why.toStdString(), cause);
            QVERIFY2(fs::symlink_status(folder.path() / name).type() == before, name.c_str());
        }
    }

    void aCapturesSaveRefusesWhatIsNotARegularFile()
    {
        CTavrel_InterfaceDlg dlg;
        CaptureWindow view(dlg, RgbImage(320, 240, {0, 0, 255}), "SCRN0001.BMP");
        ScratchFolder folder("capture-targets-");
        for (const auto& [name, cause] : makeNodes(folder)) {
            const fs::file_type before = fs::symlink_status(folder.path() / name).type();
            QVERIFY2(!view.saveTo(QString::fromStdString(folder.file(name))), name.c_str());
            QVERIFY2(fs::symlink_status(folder.path() / name).type() == before, name.c_str());
        }
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::SaveTargetsTest)
#include "save_targets_test_posix.moc"
