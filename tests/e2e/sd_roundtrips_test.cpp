// The card commands and the whole-file transfers against the module emulator
// over a real pseudo-terminal, from the console's procedures and tavrel-cli.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "commands/display/ClearScreen.h"
#include "commands/sd/ReadFromFile.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/FileTransfer.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// Tail of a status whose command ended with the module's acknowledgement. Directory listings and
// sd-get end without it, so their expected texts below leave it out.
const std::string kAcked = "\r\n> Command Acknowledged";

// Owns a fresh directory under the system's temporary folder and deletes it with its contents on
// destruction. The tests declare the card's folder before the emulator, so the emulator object is
// destroyed first and the card outlives it.
class Folder {
public:
    explicit Folder(const std::string& tag)
    {
        // The random number keeps test processes that run at the same time apart;
        // create_directories accepts an existing directory without complaint, so a fixed name
        // would be shared silently.
        std::random_device seed;
        m_path = fs::temp_directory_path() / ("tavrel-sd-" + tag + "-" + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    ~Folder()
    {
        // The error_code overload does not report a failed removal by throwing, which in a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string str() const { return m_path.string(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(m_path))
            all.push_back(e.path().filename().string());
        // directory_iterator gives entries in no specified order; sorting lets callers compare
        // against a fixed list.
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    fs::path m_path;
};

std::string readAll(const std::string& path)
{
    // Binary mode and stream-buffer iterators keep every byte, whitespace included. A file that
    // cannot be opened reads as an empty string, so a missing file shows up as a failed
    // comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next step runs. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string randomBytes(std::size_t n)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated; a shorter
    // request is a prefix of a longer one.
    std::mt19937 random(12345);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random() & 255);
    return s;
}

// Sends raw bytes and reads up to `count` answer bytes, for module state the
// card commands do not set.
Bytes exchange(EmulatorProcess& emu, const Bytes& packet, int count)
{
    EXPECT_EQ(emu.port().write(packet.data(), static_cast<int>(packet.size())),
              static_cast<int>(packet.size()));
    // The buffer is cut to what was read, so a missing answer fails the caller's comparison with
    // Bytes{6} on length.
    Bytes answer(static_cast<std::size_t>(count));
    answer.resize(static_cast<std::size_t>(emu.port().read(answer.data(), count)));
    return answer;
}

TEST(SdE2E, writtenTextIsListedAndReadBack)
{
    Folder card("card");
    EmulatorProcess emu(EmulatorProcess::Options().sd(card.str()));
    ASSERT_TRUE(emu.ready()) << emu.error();
    RecordingOperator& op = emu.op();

    ASSERT_EQ(openFileToWrite({"NOTE.TXT"}, emu.ctx()), Outcome::Done) << op.status();
    ASSERT_EQ(writeToFile({"Hello, card"}, emu.ctx()), Outcome::Done) << op.status();
    ASSERT_EQ(closeFile(emu.ctx()), Outcome::Done);
    // The 3 bytes are the close packet itself (126, 83, 67), not the 11 characters of text.
    EXPECT_EQ(op.status(), "Close open file on SD card: 126, 83, 67, : 3 bytes written" + kAcked);

    // Cleared so that the count of one below covers the listing alone.
    op.events.clear();
    EXPECT_EQ(viewDirectory(emu.ctx()), Outcome::Done);
    EXPECT_EQ(op.status(), "Get SD File Directory: 126,83,68 : 3 bytes written");
    ASSERT_EQ(op.events.size(), 1u);
    EXPECT_NE(op.events[0].find("NOTE.TXT"), std::string::npos) << op.events[0];

    ASSERT_EQ(openFileToRead({"NOTE.TXT"}, emu.ctx()), Outcome::Done) << op.status();
    op.events.clear();
    // Asks for 255 bytes of an 11-byte file: the read ends at the file's end and reports 11.
    EXPECT_EQ(readFromFile({255}, emu.ctx()), Outcome::Done);
    EXPECT_EQ(op.events, std::vector<std::string>{"viewer[SD Card File Info:]: Hello, card"});
    EXPECT_EQ(op.status(),
              "Read data from SD card: 72, 101, 108, 108, 111, 44, 32, 99, 97, 114, 100, "
              ": 11 bytes read" +
                  kAcked);
    EXPECT_EQ(closeFile(emu.ctx()), Outcome::Done);
    EXPECT_EQ(readAll(card.file("NOTE.TXT")), "Hello, card");
}

TEST(SdE2E, aMegabyteSentToTheCardComesBackIdentical)
{
    Folder card("card");
    Folder pc("pc");
    const std::string data = randomBytes(1024 * 1024);
    writeAll(pc.file("BIG.BIN"), data);
    EmulatorProcess emu(EmulatorProcess::Options().sd(card.str()));
    ASSERT_TRUE(emu.ready()) << emu.error();

    ASSERT_EQ(sendFileToSd({pc.file("BIG.BIN")}, emu.ctx()), Outcome::Done) << emu.op().status();
    EXPECT_EQ(emu.op().status(), "Sending file to SD..." + kAcked);
    EXPECT_EQ(emu.op().events.back(), "progress hidden");
    // Compared inside EXPECT_TRUE so that a mismatch does not print two megabyte strings.
    EXPECT_TRUE(readAll(card.file("BIG.BIN")) == data) << "the card's copy differs";

    Folder back("back");
    // The older file must be replaced whole; the listing at the end shows that nothing else was
    // left beside it.
    writeAll(back.file("BIG.BIN"), "an older file of the same name");
    emu.op().events.clear();
    ASSERT_EQ(getFileFromSd({back.file("BIG.BIN")}, emu.ctx()), Outcome::Done) << emu.op().status();
    const auto& events = emu.op().events;
    // Guards the indexing from the end below: size() is unsigned and would wrap on a shorter list.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 3], "progress 100");
    EXPECT_EQ(events[events.size() - 2], "message: File receive complete.");
    EXPECT_TRUE(readAll(back.file("BIG.BIN")) == data) << "the copy that came back differs";
    EXPECT_EQ(back.names(), std::vector<std::string>{"BIG.BIN"});
}

TEST(SdE2E, aScreenSavedByPrintScreenIsShownAgainByShowBitmap)
{
    Folder card("card");
    EmulatorProcess emu(EmulatorProcess::Options()
                            .sd(card.str())
                            .withScreenshot()
                            .args({"--print-screen-ms", "0"}));
    ASSERT_TRUE(emu.ready()) << emu.error();
    // A red screen with a green line ('~', 'G', 'B' r g b; 'G', 'F'; 'D', 'L').
    ASSERT_EQ(exchange(emu, {126, 71, 66, 255, 0, 0}, 1), Bytes{6});
    // Setting the background paints nothing until the clear, and the line has to come after it or
    // it would be erased.
    ASSERT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    ASSERT_EQ(exchange(emu, {126, 71, 70, 0, 255, 0}, 1), Bytes{6});
    // Coordinates go low byte first: 63, 1 is 63 + 256 = 319 and 239, 0 is 239, so the line runs
    // from (0, 0) to the opposite corner.
    ASSERT_EQ(exchange(emu, {126, 68, 76, 0, 0, 0, 0, 63, 1, 239, 0}, 1), Bytes{6});
    const QImage before(QString::fromStdString(emu.screenshot()));
    ASSERT_EQ(before.size(), QSize(320, 240));

    ASSERT_EQ(printScreen({"SHOT.BMP"}, emu.ctx()), Outcome::Done) << emu.op().status();
    // 12 bytes: three of command, eight of SHOT.BMP and a closing zero.
    EXPECT_EQ(emu.op().status(),
              "Print screen to Windows Bmp on SD: 126, 83, 80, 83, 72, 79, 84, 46, 66, 77, "
              "80, 0, : 12 bytes written" +
                  kAcked);

    // The screen turns blue so that a showBitmap that drew nothing could not pass; the ASSERT_NE
    // below confirms that the picture is gone.
    ASSERT_EQ(exchange(emu, {126, 71, 66, 0, 0, 255}, 1), Bytes{6});
    ASSERT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    const QImage cleared(QString::fromStdString(emu.screenshot()));
    ASSERT_NE(cleared, before);

    ASSERT_EQ(showBitmap({"SHOT.BMP", "0", "0"}, emu.ctx()), Outcome::Done) << emu.op().status();
    const QImage after(QString::fromStdString(emu.screenshot()));
    // QImage equality also compares the pixel format, so both sides are brought to one format
    // first.
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
              before.convertToFormat(QImage::Format_RGB32));
}

TEST(SdE2E, aTransferCutByAHangUpLeavesThePcFileAsItWas)
{
    Folder card("card");
    Folder pc("pc");
    writeAll(card.file("DATA.BIN"), randomBytes(5000));
    writeAll(pc.file("DATA.BIN"), "precious");
    // The request is 12 bytes; the module hangs up after the PC's second acknowledgement.
    EmulatorProcess emu(EmulatorProcess::Options().sd(card.str()).fault("hangup-after=14"));
    ASSERT_TRUE(emu.ready()) << emu.error();

    EXPECT_EQ(getFileFromSd({pc.file("DATA.BIN")}, emu.ctx()), Outcome::Failed);
    const auto& events = emu.op().events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "message: Invalid data. Operation aborted.");
    // A failed get must leave the old contents alone, so received data may not be written over the
    // target before the transfer is complete.
    EXPECT_EQ(readAll(pc.file("DATA.BIN")), "precious");
    EXPECT_EQ(pc.names(), std::vector<std::string>{"DATA.BIN"}) << "no temporary file left behind";
}

TEST(SdE2E, theCommandLineSendsAndGetsAndRefusesLongNames)
{
    Folder card("card");
    Folder pc("pc");
    writeAll(pc.file("HELLO.TXT"), "hello from the PC");
    // The test opens no port of its own here, leaving the terminal to the tavrel-cli runs, which
    // open it one after another.
    EmulatorProcess emu(EmulatorProcess::Options().sd(card.str()).withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();

    const std::string script =
        "sd-send " + pc.file("HELLO.TXT") + "\nsd-get " + pc.file("COPY.TXT") + "\n";
    // sd-get is given a PC path and fetches the card's file of the same last name, so COPY.TXT has
    // to be on the card before the script runs.
    writeAll(card.file("COPY.TXT"), "copy on the card");
    const ProgramResult run =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--script", "-"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.out,
              "[message] File transmit complete.\nSending file to SD...\n> Command Acknowledged\n"
              "[message] File receive complete.\nGetting file from SD...\n");
    EXPECT_EQ(readAll(card.file("HELLO.TXT")), "hello from the PC");
    EXPECT_EQ(readAll(pc.file("COPY.TXT")), "copy on the card");

    // ABCDEFGHI.TXT has 9 + 1 + 3 = 13 characters, one over the limit of 12. Both commands exit
    // with 2, but sd-open-write explains itself in a message on standard output and sd-erase in a
    // usage error on standard error.
    const ProgramResult refused =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "sd-open-write", "ABCDEFGHI.TXT"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.out, "[message] Long filenames are not supported at this time.\n");
    const ProgramResult erase =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "sd-erase", "ABCDEFGHI.TXT"});
    EXPECT_EQ(erase.exitStatus, 2);
    EXPECT_EQ(erase.err, "tavrel-cli: sd-erase NAME: Enter no more than 12 characters.\n");
}

} // namespace
} // namespace tavrel::test
