// What stands at a path a save or a read is given: only regular files are
// replaced or read, nothing waits on a FIFO, a device node stays a device
// node, and a link never carries a save out of its folder.
#include "files/AtomicFile.h"
#include "files/LeftoverFolders.h"
#include "files/LocalFile.h"
#include "files/RecordWriter.h"
#include "files/ReplacingFile.h"
#include "serial/FdIo.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// What a case puts at the target before the save.
enum class Kind { Missing, Regular, Folder, Fifo, Socket, Device, LinkIn, LinkOut, LinkToDevice };

// One row of the save test. The refusal is compared only when the save is expected to fail, so
// rows that go through leave it empty.
struct Target {
    const char* name;
    Kind kind;
    bool saved;          // the save goes through
    const char* refusal; // the cause when it does not
};

// Two separate scratch folders, one holding the target T.TXT and one standing for anywhere else. A
// test can thus see both what the save did in its folder and whether it reached out through a
// link.
class Scene {
public:
    Scene() : m_outside("tavrel-outside-") {}

    // Makes `kind` at folder/T.TXT; false (with a reason) when this machine cannot.
    bool make(Kind kind, std::string& skip)
    {
        // The same name for each kind, so the save under test is called alike whatever stands
        // there.
        const fs::path at = m_folder.path() / "T.TXT";
        switch (kind) {
        case Kind::Missing:
            return true;
        case Kind::Regular:
            m_folder.put("T.TXT", "old");
            return true;
        case Kind::Folder:
            fs::create_directory(at);
            return true;
        case Kind::Fifo:
            // A failure here leaves skip empty, and the caller then fails the test. Only a reason
            // written into skip makes it a skipped one.
            return ::mkfifo(at.c_str(), 0600) == 0;
        case Kind::Socket:
            return bindSocket(at);
        case Kind::Device:
        case Kind::LinkToDevice:
            // mknod for a character device needs privilege, so an ordinary user's run skips the
            // two device kinds instead of failing.
            if (::geteuid() != 0) {
                skip = "device nodes are made only as root";
                return false;
            }
            if (::mknod(deviceNode(kind).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                return false; // /dev/null's numbers: nothing written reaches anything
            // A Device node already stands at T.TXT. For LinkToDevice the node is in the outside
            // folder and T.TXT still has to be linked to it.
            return kind == Kind::Device || linkTo(deviceNode(kind));
        case Kind::LinkIn:
            m_folder.put("REAL.TXT", "real");
            return linkTo(m_folder.path() / "REAL.TXT");
        case Kind::LinkOut:
            m_outside.put("victim.txt", "victim");
            return linkTo(m_outside.path() / "victim.txt");
        }
        // Reached only by a value outside the enum, since each case above returns.
        return false;
    }

    std::string target() const { return m_folder.file("T.TXT"); }
    const ScratchFolder& folder() const { return m_folder; }
    const ScratchFolder& outside() const { return m_outside; }
    // Meaningful only for the two device kinds: any kind other than Device gets the path in the
    // outside folder, whether or not a node was made there.
    fs::path deviceNode(Kind kind) const
    {
        return kind == Kind::Device ? m_folder.path() / "T.TXT" : m_outside.path() / "null";
    }
    // Runs before the folders are destroyed, so the descriptor is closed first. Closing does not
    // remove the socket's node from the folder.
    ~Scene()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }

private:
    // The error_code overload turns a failed link into false instead of an exception, so make()
    // reports it like its other failures.
    bool linkTo(const fs::path& to)
    {
        std::error_code ec;
        fs::create_symlink(to, m_folder.path() / "T.TXT", ec);
        return !ec;
    }
    bool bindSocket(const fs::path& at)
    {
        // Stored in the member at once, so the destructor closes it even when a later step returns
        // false.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path has to fit with its terminating zero, hence >= and not >. Without this check
        // snprintf would cut the path short and bind would make the node under another name.
        if (at.string().size() >= sizeof addr.sun_path)
            return false;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
        // bind alone creates the node. Nothing listens, as only the type of the file matters here.
        return ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }

    ScratchFolder m_folder;
    ScratchFolder m_outside;
    int m_socket = -1;
};

class SaveTarget : public ::testing::TestWithParam<Target> {};

TEST_P(SaveTarget, OnlyARegularFileIsReplacedAndNothingLeavesTheFolder)
{
    const Target c = GetParam();
    Scene scene;
    std::string skip;
    if (!scene.make(c.kind, skip)) {
        // An empty reason means the setup itself broke, which must fail and not pass as a skip.
        ASSERT_FALSE(skip.empty()) << "could not make the target";
        GTEST_SKIP() << skip;
    }
    // symlink_status looks at the link itself. With status, a link would report the type of what
    // it points to.
    const fs::file_status before = fs::symlink_status(scene.target());

    const SaveResult r = saveFileAtomically(scene.target(), {'n', 'e', 'w'});

    EXPECT_EQ(r.ok(), c.saved) << r.cause;
    const fs::path target = scene.target();
    if (c.saved) {
        // A link into its own folder keeps pointing at the file it names.
        const bool followed = c.kind == Kind::LinkIn;
        // Three kinds of link go through, in two ways. The link within the folder is followed: it
        // stays a link and REAL.TXT gets the new text. A link that leads out is itself replaced by
        // a regular T.TXT, and what it pointed to is left alone.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(target)), followed);
        EXPECT_EQ(scene.folder().read(followed ? "REAL.TXT" : "T.TXT"), "new");
    } else {
        // The wording is compared whole, so a changed message in the save code needs its row
        // changed too.
        EXPECT_EQ(r.cause, c.refusal);
        EXPECT_EQ(fs::symlink_status(target).type(), before.type()) << "the node stays";
    }
    if (c.kind == Kind::LinkOut) {
        // The save reports success for this kind, so only reading the victim shows that it did not
        // write through the link.
        EXPECT_EQ(scene.outside().read("victim.txt"), "victim");
    }
    if (c.kind == Kind::Device || c.kind == Kind::LinkToDevice) {
        // A save that wrote its new file over the link's destination would have turned this node
        // into a regular file.
        EXPECT_TRUE(fs::is_character_file(scene.deviceNode(c.kind)));
    }
    // Checked after refusals as well as successes: the temporary file must be gone on both paths.
    for (const std::string& name : scene.folder().names())
        EXPECT_EQ(name.find(".part"), std::string::npos) << "left behind: " << name;
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores. That is why they have no blanks, unlike those in the table for reading.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveTarget,
    ::testing::Values(Target{"missing", Kind::Missing, true, ""},
                      Target{"regular", Kind::Regular, true, ""},
                      Target{"folder", Kind::Folder, false, "it is a folder, not a regular file"},
                      Target{"fifo", Kind::Fifo, false, "it is a FIFO, not a regular file"},
                      Target{"socket", Kind::Socket, false, "it is a socket, not a regular file"},
                      Target{"device", Kind::Device, false,
                             "it is a character device, not a regular file"},
                      Target{"linkInItsFolder", Kind::LinkIn, true, ""},
                      Target{"linkOutOfItsFolder", Kind::LinkOut, true, ""},
                      Target{"linkToADeviceElsewhere", Kind::LinkToDevice, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading: a FIFO nobody writes, a socket or a folder is refused at once,
// with what it is; a device only where it is asked for.
TEST(OpenToRead, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    // The row "fifo for a script" shows that devicesToo admits devices only: a FIFO is refused
    // with the same words either way.
    const struct {
        const char* name;
        Kind kind;
        bool devicesToo;
        const char* cause; // empty: opened
    } cases[] = {
        {"regular", Kind::Regular, false, ""},
        {"missing", Kind::Missing, false, "there is no such file"},
        {"folder", Kind::Folder, false, "it is a folder, not a regular file"},
        {"fifo", Kind::Fifo, false, "it is a FIFO, not a regular file"},
        {"fifo for a script", Kind::Fifo, true, "it is a FIFO, not a regular file"},
        {"socket", Kind::Socket, false, "it is a socket, not a regular file"},
        {"link to a file", Kind::LinkIn, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        std::string skip;
        // No device kind is in this table, so nothing here needs root and a skip reason is never
        // expected.
        ASSERT_TRUE(scene.make(c.kind, skip));
        std::string cause;
        const FileHandle file = openToRead(localPath(scene.target()), cause, c.devicesToo);
        EXPECT_EQ(file != nullptr, std::string(c.cause).empty());
        EXPECT_EQ(cause, c.cause);
        // readRefusal must give the same answer as the opening did, empty when the file can be
        // read.
        EXPECT_EQ(readRefusal(localPath(scene.target()), c.devicesToo), c.cause);
    }
    std::string cause;
    // Uses the system's own node, so the device case runs without root. The same path is refused
    // by default and opened once devices are asked for.
    EXPECT_FALSE(openToRead("/dev/null", cause));
    EXPECT_EQ(cause, "it is a character device, not a regular file");
    EXPECT_TRUE(openToRead("/dev/null", cause, true)) << cause;
}

TEST(OpenRecordToWrite, TakesFilesDevicesAndReadFifosButNeverWaits)
{
    Scene fifo;
    std::string skip;
    ASSERT_TRUE(fifo.make(Kind::Fifo, skip));
    std::string cause;
    EXPECT_FALSE(openRecordToWrite(localPath(fifo.target()), cause)) << "nobody reads it";
    EXPECT_EQ(cause, "it is a FIFO no program reads");

    // Opening for reading with O_NONBLOCK succeeds with no writer present. A blocking open would
    // hang here, since the writer is opened by this same thread further down.
    const int reader = ::open(fifo.target().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The handle is a temporary and closes at the end of this statement. The reader has to stay
    // open until then, or the FIFO would be refused as before.
    EXPECT_TRUE(openRecordToWrite(localPath(fifo.target()), cause)) << cause;
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo.target())) << "written into, never replaced";

    Scene folder;
    ASSERT_TRUE(folder.make(Kind::Folder, skip));
    EXPECT_FALSE(openRecordToWrite(localPath(folder.target()), cause));
    EXPECT_EQ(cause, "it is a folder, not a regular file");
}

// A full device: each write of a record is checked, its flush included, and
// the first failure keeps the system's reason.
TEST(RecordWriter, AFullDeviceFailsTheFirstWriteWithItsReason)
{
    std::string cause;
    // Opening /dev/full works; it is writing that fails, with ENOSPC. The line below is short
    // enough to sit in a stdio buffer, so put() can only fail at once if it flushes.
    FileHandle full = openRecordToWrite("/dev/full", cause);
    ASSERT_TRUE(full) << cause;
    RecordWriter record(full.get());
    EXPECT_FALSE(record.put("time,seconds,adc0\n"));
    EXPECT_TRUE(record.failed());
    EXPECT_EQ(record.failure(), "No space left on device");
    EXPECT_FALSE(record.put("more\n")) << "nothing after the first failure";
    // release() gives up the handle's ownership, so the file is not closed a second time when full
    // goes out of scope. close() reports the earlier failure and keeps its reason.
    EXPECT_FALSE(record.close(full.release()));
    EXPECT_EQ(record.failure(), "No space left on device");

    ScratchFolder folder;
    FileHandle file = openRecordToWrite(localPath(folder.file("r.csv")), cause);
    ASSERT_TRUE(file) << cause;
    RecordWriter fine(file.get());
    // The && keeps the order and stops at a failed first write. The file read back below then
    // shows both lines once each, with nothing added.
    EXPECT_TRUE(fine.put("a\n") && fine.put("b\n"));
    EXPECT_TRUE(fine.close(file.release()));
    EXPECT_EQ(folder.read("r.csv"), "a\nb\n");
}

// A stop asked while a port waits for bytes ends the wait at once instead of
// after its time-out.
TEST(FdIoWait, AStopEndsTheWaitAtOnce)
{
    // The write end stays open and nothing is written, so the read end becomes neither readable
    // nor hung up. Only the stop or the deadline can end the wait.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    fdio::endWaitsWhen([] { return true; });
    const auto start = std::chrono::steady_clock::now();
    // The deadline is a point on the monotonic clock, 60 seconds from now, not a length of time.
    // No bits ready means the wait ended without the descriptor being usable.
    const unsigned ready = fdio::waitFor(ends[0], false, monotonicMs() + 60000);
    const auto took = std::chrono::steady_clock::now() - start;
    // The condition outlives this call, so it is cleared before the checks. Left in place, it
    // would end the waits of later tests in this process too.
    fdio::endWaitsWhen(nullptr);
    EXPECT_EQ(ready, 0u);
    EXPECT_LT(took, std::chrono::seconds(30)) << "a bound for a hang, not a timing";
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
} // namespace tavrel::test

namespace tavrel::test {
namespace {

// Folders of runs killed with SIGKILL: only empty, private, old ones nobody
// holds are removed; a running emulator's empty card stays.
TEST(LeftoverFolders, OnlyOldEmptyPrivateUnheldFoldersGo)
{
    ScratchFolder root("tavrel-leftovers-");
    // Permissions are set explicitly, since create_directory follows the umask and could leave
    // bits for the group. An old folder is dated one hour back; the others keep the present time.
    const auto make = [&root](const std::string& name, bool old) {
        const fs::path p = root.path() / name;
        fs::create_directory(p);
        fs::permissions(p, fs::perms::owner_all);
        if (old)
            fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return p;
    };
    make("tavrel-sd-aaaaaa", true);  // left behind
    make("tavrel-sd-bbbbbb", false); // being set up
    const fs::path held = make("tavrel-sd-cccccc", true);
    // Held by this process for the rest of the test. The folder is old, empty and private, so the
    // hold is the only thing that can keep it.
    holdFolder(held.string()); // a running emulator's empty card
    const fs::path full = make("tavrel-sd-dddddd", true);
    std::ofstream(full / "A.TXT") << "a";
    // Creating A.TXT renewed the folder's modification time, so it is set back again. Otherwise
    // the folder would stay for being new and the test would say nothing about its contents. The
    // stream above is a temporary, closed before this line.
    fs::last_write_time(full, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Seven letters follow the prefix instead of six, so matching the prefix alone is not enough
    // to be removed.
    make("tavrel-sd-eeeeeee", true); // another name
    const fs::path open = make("tavrel-sd-ffffff", true);
    // Changing permissions leaves the modification time as it was. The folder stays old and empty,
    // and differs only by the group's read bit.
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read);

    removeLeftoverFolders(root.path().string(), "tavrel-sd-");

    // Only the first folder goes. The five that stay each miss a single condition, so a dropped
    // check shows up as one missing name.
    EXPECT_EQ(root.names(),
              (std::vector<std::string>{"tavrel-sd-bbbbbb", "tavrel-sd-cccccc", "tavrel-sd-dddddd",
                                        "tavrel-sd-eeeeeee", "tavrel-sd-ffffff"}));
}

} // namespace
} // namespace tavrel::test
