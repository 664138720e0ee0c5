// tavrel-cli given paths a rig (or someone sharing its folders) might point
// it at: every save leaves anything but a regular file as it was, no input
// waits on a FIFO, a full device is a failure with its reason, and a picture
// too large for memory is refused instead of taking the machine's memory.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "ZeroPng.h"

#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// A run of tavrel-cli with its outputs in files, an optional address-space
// limit; its status, or 128 + the signal that ended it.
class CliRun {
public:
    struct Options {
        std::string out;         // standard output goes here; empty: a file of the run's own
        rlim_t addressSpace = 0; // 0: no limit
    };

    CliRun(const std::vector<std::string>& args, const Options& options)
    {
        m_err = m_folder.file("err");
        const std::string outPath = options.out.empty() ? m_folder.file("out") : options.out;
        std::vector<std::string> argv = {TAVREL_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
            const int err = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || in < 0)
                ::_exit(125);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::dup2(in, STDIN_FILENO);
            if (options.addressSpace != 0) {
                const rlimit limit{options.addressSpace, options.addressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            ::execv(raw[0], raw.data());
            ::_exit(126);
        }
    }
    ~CliRun()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The status once it ended, within ms; -1 (and it still runs) if not.
    int waitMs(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > until)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_ended = true;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    // The status; a run that does not end by itself within byItselfMs is
    // sent SIGTERM, and must end within 1 s of it.
    int endMs(int byItselfMs = 5000)
    {
        const int status = waitMs(byItselfMs);
        if (status >= 0)
            return status;
        ::kill(m_pid, SIGTERM);
        m_signalled = true;
        return waitMs(1000);
    }
    bool signalled() const { return m_signalled; }
    std::string err() const { return m_folder.read("err"); }
    // Standard output, when it went to the run's own file.
    std::string out() const { return m_folder.read("out"); }

private:
    ScratchFolder m_folder{"tavrel-run-"};
    std::string m_err;
    pid_t m_pid = -1;
    bool m_ended = false;
    bool m_signalled = false;
};

int runCli(const std::vector<std::string>& args, std::string& said, CliRun::Options options = {})
{
    CliRun run(args, options);
    const int status = run.endMs(60000); // a capture takes some seconds
    said = run.out() + run.err();
    return status;
}

enum class Kind { Folder, Fifo, Device, LinkOut };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return "a folder";
    case Kind::Fifo:
        return "a FIFO";
    case Kind::Device:
        return "a character device";
    case Kind::LinkOut:
        return "a link out of its folder";
    }
    return "";
}

// Puts `kind` at `at`; false when this machine cannot (device nodes: root only).
bool make(Kind kind, const fs::path& at, const fs::path& victim)
{
    switch (kind) {
    case Kind::Folder:
        return fs::create_directory(at);
    case Kind::Fifo:
        return ::mkfifo(at.c_str(), 0600) == 0;
    case Kind::Device:
        return ::geteuid() == 0 && ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::LinkOut:
        std::ofstream(victim) << "victim";
        fs::create_symlink(victim, at);
        return true;
    }
    return false;
}

// What a save path does with a target that is not a regular file: a save
// replaces nothing and names what is there (a link out of its folder is
// replaced itself); a record written as it goes (monitor --csv, --trace)
// writes into a device as it stands and is refused a folder or a FIFO nobody
// reads, at once.
struct SavePath {
    const char* name;
    std::vector<std::string> args; // "@" is the target, "@DIR" its folder
    const char* file;              // the target's name in its folder
    bool record;
};

TEST(HostilePathsE2E, EverySavePathLeavesWhatIsNotARegularFileAsItWas)
{
    ScratchFolder card("tavrel-card-");
    card.put("T.TXT", std::string("card file"));
    // A print of 300 ms, so the capture that goes through is quick.
    EmulatorProcess emu(EmulatorProcess::Options()
                            .sd(card.path().string())
                            .withoutPort()
                            .args({"--print-screen-ms", "300"}));
    ASSERT_TRUE(emu.ready()) << emu.error();
    const std::string picture = std::string(TAVREL_TEST_DATA) + "/pictures/white-555.bmp";
    const std::vector<SavePath> paths = {
        {"save-bmp", {"save-bmp", picture, "@"}, "T.TXT", false},
        {"save-data", {"save-data", picture, "@"}, "T.TXT", false},
        {"capture", {"capture", "@"}, "t.png", false},
        {"sd-get", {"sd-get", "@"}, "T.TXT", false},
        {"sd-get --to", {"sd-get", "--to", "@DIR", "T.TXT"}, "T.TXT", false},
        {"monitor --csv", {"monitor", "--adc", "0", "--count", "1", "--csv", "@"}, "T.TXT", true},
        {"--trace", {"--trace", "@", "clear-screen"}, "T.TXT", true},
    };
    bool skippedDevices = false;
    for (const SavePath& path : paths) {
        for (const Kind kind : {Kind::Folder, Kind::Fifo, Kind::Device, Kind::LinkOut}) {
            SCOPED_TRACE(std::string(path.name) + " to " + kindName(kind));
            ScratchFolder pc("tavrel-pc-");
            ScratchFolder elsewhere("tavrel-elsewhere-");
            const fs::path at = pc.path() / path.file;
            if (!make(kind, at, elsewhere.path() / "victim.txt")) {
                skippedDevices = true;
                continue;
            }
            const fs::file_type before = fs::symlink_status(at).type();
            std::vector<std::string> args = {"--port", emu.ptyPath()};
            for (const std::string& a : path.args)
                args.push_back(a == "@" ? at.string() : a == "@DIR" ? pc.path().string() : a);
            std::string said;
            const int status = runCli(args, said);

            ASSERT_NE(status, -1) << "it waited";
            EXPECT_LT(status, 128) << said;
            if (kind == Kind::LinkOut) {
                // A save replaces the link itself; a record named by the
                // operator is written where the link points.
                EXPECT_EQ(status, 0) << said;
                EXPECT_EQ(fs::is_symlink(at), path.record);
                if (!path.record) {
                    EXPECT_EQ(elsewhere.read("victim.txt"), "victim");
                }
                continue;
            }
            EXPECT_EQ(fs::symlink_status(at).type(), before) << "the node stays what it was";
            const bool written = path.record && kind == Kind::Device;
            EXPECT_EQ(status == 0, written) << said;
            if (!written) {
                EXPECT_NE(said.find(kind == Kind::Fifo && path.record ? "FIFO" : kindName(kind)),
                          std::string::npos)
                    << said;
            }
            for (const std::string& name : pc.names())
                EXPECT_EQ(name.find(".part"), std::string::npos) << "left behind: " << name;
        }
    }
    if (skippedDevices)
        std::cout << "[ NOTE ] device nodes are made only as root: those cases were skipped\n";
}

// Every path a run reads from, given a FIFO that no program writes: refused
// at once, naming it; never a wait that only SIGKILL ends.
TEST(HostilePathsE2E, AFifoGivenAsAnInputIsRefusedWithoutWaiting)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    ScratchFolder pc("tavrel-pc-");
    const fs::path fifo = pc.path() / "F.TXT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = pc.file("out.bmp");
    const std::vector<std::vector<std::string>> inputs = {
        {"--port", emu.ptyPath(), "sd-send", fifo.string()},
        {"--port", emu.ptyPath(), "display-image", fifo.string()},
        {"save-bmp", fifo.string(), out},
        {"save-data", fifo.string(), out},
        {"--script", fifo.string()},
    };
    for (const auto& args : inputs) {
        SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
        CliRun run(args, {});
        const int status = run.endMs();
        EXPECT_FALSE(run.signalled()) << "it waited on the FIFO";
        EXPECT_TRUE(status == 1 || status == 2 || status == 143) << status;
        EXPECT_NE(run.err().find("it is a FIFO, not a regular file"), std::string::npos)
            << run.out() << run.err();
    }
    EXPECT_FALSE(fs::exists(out));
}

// Outputs that cannot be written (a full device) end the run with the
// documented status and say which output and why.
TEST(HostilePathsE2E, AFullDeviceIsAFailureNamingTheOutputAndTheReason)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "needs /dev/full, a device every write to fails";
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const struct {
        std::vector<std::string> args;
        std::string out;
        int status;
        const char* said;
    } cases[] = {
        {{"monitor", "--adc", "0", "--count", "5", "--csv", "/dev/full"},
         "",
         3,
         "The record could not be written: /dev/full: No space left on device."},
        {{"monitor", "--adc", "0", "--count", "5"},
         "/dev/full",
         1,
         "The record could not be written: standard output: No space left on device."},
        {{"device-info"},
         "/dev/full",
         1,
         "standard output could not be written: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " > " + c.out);
        std::vector<std::string> args = {"--port", emu.ptyPath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string said;
        const int status = runCli(args, said, {c.out, 0});
        EXPECT_EQ(status, c.status) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// A 760 KB-class PNG of 10000 x 10000 at 16 bits a channel would take some
// 1.5 GB to decode: under a 600 MB address-space limit it is refused with
// the budget in the message, never an abort. A JPEG cut short is refused as
// a PNG cut short is.
TEST(HostilePathsE2E, PicturesBeyondTheMemoryBudgetOrCutShortAreRefused)
{
    if (underAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
    ScratchFolder pc("tavrel-pc-");
    const std::string big = pc.file("big.png");
    ASSERT_TRUE(ZeroPng::write(big, 10000, 10000));

    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const std::string jpeg = pc.file("cut.jpg");
    const bool jpegs = QImageWriter::supportedImageFormats().contains("jpeg");
    if (jpegs) {
        ASSERT_TRUE(photo.save(QString::fromStdString(jpeg), "JPEG"));
        fs::resize_file(jpeg, fs::file_size(jpeg) - 40);
    }
    const struct {
        std::string file;
        const char* said;
    } cases[] = {
        {big, "more than the 256 MB a picture may take."},
        {jpeg, "File not found or invalid format"},
    };
    for (const auto& c : cases) {
        if (c.file == jpeg && !jpegs)
            continue;
        SCOPED_TRACE(c.file);
        const std::string out = pc.file("out.bmp");
        CliRun run({"save-bmp", c.file, out}, {pc.file("stdout"), 600ull * 1024 * 1024});
        const int status = run.endMs();
        const std::string shown = pc.read("stdout") + run.err();
        EXPECT_EQ(status, 2) << shown;
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(out));
    }
}

} // namespace
} // namespace tavrel::test
