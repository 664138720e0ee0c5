// tavrel-cli's runner: output forms, scripts and exit statuses, on a fake port.
#include "CliFixture.h"
#include "CliRunner.h"
#include "FakePort.h"
#include "PictureFixtures.h"
#include "PictureSource.h"
#include "ScratchFolder.h"
#include "ScriptWords.h"
#include "TerminalText.h"
#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrel::test {

TEST(CliRunner, PrintsTheStatusTextAndExitsByTheVerdict)
{
    const struct {
        std::vector<std::uint8_t> answer;
        int exit;
        const char* verdict;
    } cases[] = {
        {{6}, 0, "> Command Acknowledged"},
        {{15}, 3, "> Command Error"},
        {{200}, 3, "> Invalid Response(-56)"},
        {{}, 3, "> No response!"},
    };
    for (const auto& c : cases) {
        Cli cli;
        cli.port.feed(c.answer, 20);
        EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB7", "clear-screen"}), c.exit);
        EXPECT_EQ(cli.stdoutText(),
                  std::string("Erase Screen: 126,71,69 : 3 bytes written\n") + c.verdict + "\n");
        EXPECT_EQ(cli.opened, std::vector<std::string>{"/dev/ttyUSB7"});
    }
}

TEST(CliRunner, APortThatCannotBeOpenedPrintsItsStatusAndExits1)
{
    Cli cli;
    cli.refuseOpen = true;
    EXPECT_EQ(cli.run({"--port", "/dev/gone", "clear-screen"}), 1);
    EXPECT_EQ(cli.stdoutText(), "Error Creating Com Port Interface.\nNo such device: /dev/gone\n");
}

TEST(CliRunner, AWrongCommandLineExits1AndSendsNothing)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--baud", "12345", "clear-screen"}, {"--baud"}, {"no-such-command"}, {},
        {"--script", "/nonexistent/script"},
    };
    for (const auto& args : cases) {
        Cli cli;
        EXPECT_EQ(cli.run(args), 1);
        EXPECT_TRUE(cli.port.writes().empty());
        EXPECT_FALSE(cli.stderrText().empty());
    }
    Cli cli;
    EXPECT_EQ(cli.run({"clear-screen", "extra"}), 2); // the command's own arguments: refused
}

TEST(CliRunner, AScriptRunsOnOnePortAndExitsWithItsHighestStatus)
{
    Cli cli;
    cli.port.feed({6}, 20);
    cli.port.feedAt(300, {15});
    const std::string script = writeScript("# a comment\n\n  clear-screen\n\"clear-screen\"\n");
    EXPECT_EQ(cli.run({"--port", "socket://127.0.0.1:7000", "--script", script}), 3);
    EXPECT_EQ(cli.opened.size(), 1u);
    EXPECT_EQ(cli.port.writes().size(), 2u);
    const std::string out = cli.stdoutText();
    EXPECT_NE(out.find("> Command Acknowledged\n"), std::string::npos);
    EXPECT_NE(out.find("> Command Error\n"), std::string::npos);
}

TEST(CliRunner, AScriptStopsAtTheFirstRefusedCommand)
{
    Cli cli;
    cli.port.feed({6, 6}, 20);
    const std::string script = writeScript("clear-screen\nclear-screen now\nclear-screen\n");
    EXPECT_EQ(cli.run({"--script", script}), 2);
    EXPECT_EQ(cli.port.writes().size(), 1u);
    EXPECT_EQ(cli.opened, std::vector<std::string>{SerialLink::kDefaultPort}); // the default port
}

TEST(ScriptWords, SplitsOnBlanksAndGroupsDoubleQuotes)
{
    using W = std::vector<std::string>;
    EXPECT_EQ(*scriptWords("print-text 1 2 \"Hello  world\""),
              (W{"print-text", "1", "2", "Hello  world"}));
    EXPECT_EQ(*scriptWords("sd-write \"\""), (W{"sd-write", ""}));
    EXPECT_EQ(*scriptWords("a\"b c\"d\r"), (W{"ab cd"}));
    EXPECT_TRUE(scriptWords("   # note")->empty());
    EXPECT_EQ(*scriptWords("print-text 0 0 #1"), (W{"print-text", "0", "0", "#1"}));
    EXPECT_FALSE(scriptWords("print-text \"open"));
}

// Windows paths in a script: the words of the commands that name PC files are
// taken as they stand, double-quoted or not; a word that starts with a single
// quote is taken as it stands in every command; the escapes stay for texts.
TEST(ScriptWords, PcFilesAndSingleQuotedWordsAreTakenAsTheyStand)
{
    using W = std::vector<std::string>;
    const struct {
        const char* line;
        W words;
    } cases[] = {
        {R"(display-image "C:\users\me\new pics\p.png")",
         {"display-image", R"(C:\users\me\new pics\p.png)"}},
        {R"(display-image "C:\new\" --at 0 0)", {"display-image", R"(C:\new\)", "--at", "0", "0"}},
        {R"(sd-send C:\temp\x41.txt "D:\raw\tab\x41.txt")",
         {"sd-send", R"(C:\temp\x41.txt)", R"(D:\raw\tab\x41.txt)"}},
        {R"(save-bmp "C:\a b\n.png" "C:\out\r.bmp")",
         {"save-bmp", R"(C:\a b\n.png)", R"(C:\out\r.bmp)"}},
        {R"(sd-get --to "C:\new" A.TXT)", {"sd-get", "--to", R"(C:\new)", "A.TXT"}},
        {R"(emulator-screenshot "C:\tmp\n.png")", {"emulator-screenshot", R"(C:\tmp\n.png)"}},
        {R"(capture "C:\tmp\n.png")", {"capture", R"(C:\tmp\n.png)"}},
        // texts for the module keep their escapes in double quotes
        {R"(print-text 0 0 "a\nb\x41")", {"print-text", "0", "0", "a\nbA"}},
        {R"(sd-write "\"quoted\"")", {"sd-write", "\"quoted\""}},
        // single quotes: as they stand, everywhere, double quotes included
        {R"(print-text 0 0 'a\nb "c"')", {"print-text", "0", "0", R"(a\nb "c")"}},
        {R"(display-image 'C:\new pics\p.png')", {"display-image", R"(C:\new pics\p.png)"}},
        {"print-text 0 0 ''", {"print-text", "0", "0", ""}},
        {"print-text 0 0 'a b'c", {"print-text", "0", "0", "a bc"}},
        // a single quote inside a word is itself
        {"print-text 0 0 don't", {"print-text", "0", "0", "don't"}},
        {R"(print-text 0 0 "it's")", {"print-text", "0", "0", "it's"}},
        {"'display-image' C:\\n.png", {"display-image", "C:\\n.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto words = scriptWords(c.line);
        ASSERT_TRUE(words);
        EXPECT_EQ(*words, c.words);
    }
    EXPECT_FALSE(scriptWords("print-text 0 0 'open"));
    EXPECT_FALSE(scriptWords(R"(display-image "C:\open)"));
}

// Every command with a PC file among its words takes them as they stand.
TEST(ScriptWords, EveryCommandThatNamesAPcFileTakesItsWordsAsTheyStand)
{
    for (const CliCommand& command : allCommands()) {
        const bool pcFile = command.usage.find("FILE") != std::string::npos ||
                            command.usage.find("OUT") != std::string::npos ||
                            command.usage.find("DIR") != std::string::npos;
        EXPECT_EQ(namesPcFiles(command.name), pcFile) << command.name << " " << command.usage;
    }
}

// A script opens a picture whose path holds "\n" (a folder "new" on Windows, a
// name with a backslash elsewhere), and a refused picture's path is named.
TEST(CliRunner, AScriptOpensAQuotedPathWithABackslashAndNamesOneItCannotOpen)
{
    ScratchFolder folder("tavrel-cli-paths-");
    const std::string picture = folder.file("a b") + "\\new\\p.bmp";
    std::filesystem::path copy = folder.path() / "a b\\new\\p.bmp"; // one name, elsewhere
    if (onWindows()) {
        std::filesystem::create_directories(folder.path() / "a b" / "new");
        copy = folder.path() / "a b" / "new" / "p.bmp";
    }
    std::filesystem::copy_file(picturePath("white-555.bmp"), copy);
    Cli cli;
    cli.port.feed({6}, 20);
    EXPECT_EQ(cli.run({"--script", writeScript("display-image \"" + picture + "\"\n")}), 0)
        << cli.stderrText();
    EXPECT_FALSE(cli.port.writes().empty());

    const std::string missing = folder.file("a b") + "\\new\\none.bmp";
    Cli refused;
    EXPECT_EQ(
        refused.run({"--script", writeScript("display-image \"" + missing + "\" --at 0 0\n")}), 2);
    EXPECT_TRUE(refused.port.writes().empty());
    EXPECT_NE(refused.stderrText().find(missing + ": there is no such file"), std::string::npos)
        << refused.stderrText();
}

TEST(CliRunner, TextsGoOutAsTheWindowSendsThem)
{
    const struct {
        std::vector<std::string> args;
        Bytes packet;
    } cases[] = {
        // a line break goes out as 13, 10, as from the window's text field
        {{"print-text", "0", "0", "a\nb"}, {126, 84, 83, 0, 0, 0, 0, 0, 97, 13, 10, 98, 0}},
        {{"print-text", "0", "0", "a\r\nb"}, {126, 84, 83, 0, 0, 0, 0, 0, 97, 13, 10, 98, 0}},
        {{"print-char", "0", "0", "\n"}, {126, 84, 67, 0, 0, 0, 0, 0, 13}},
        // "--" ends the options: what follows is text, whatever it looks like
        {{"print-text", "0", "0", "--", "--hello"},
         {126, 84, 83, 0, 0, 0, 0, 0, '-', '-', 'h', 'e', 'l', 'l', 'o', 0}},
        {{"print-text", "--small", "--", "0", "0", "--small"},
         {126, 84, 83, 1, 0, 0, 0, 0, '-', '-', 's', 'm', 'a', 'l', 'l', 0}},
        {{"print-char", "0", "0", "--", "-"}, {126, 84, 67, 0, 0, 0, 0, 0, '-'}},
        {{"sd-write", "--", "--x"}, {126, 83, 119, 3, '-', '-', 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        Cli cli;
        cli.port.feed({6}, 20);
        EXPECT_EQ(cli.run(c.args), 0);
        EXPECT_EQ(cli.port.written(), c.packet);
    }
    Cli cli;
    EXPECT_EQ(cli.run({"print-text", "0", "0", "--hello"}), 2); // an option it does not know
    EXPECT_TRUE(cli.port.writes().empty());
}

TEST(CliRunner, ATextWithACharacterThatWouldGoOutAsZeroIsRefusedWith2)
{
    const std::vector<std::vector<std::string>> cases = {
        {"print-text", "0", "0", "A\xE3\x80\x80~SPOWNED.BMP"},
        {"print-char", "0", "0", "\xE3\x80\x80"},
        {"sd-open-write", "A\xE3\x80\x80~SE.BMP"},
        {"sd-write", "A\xE3\x80\x80~SE.BMP"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        Cli cli;
        cli.port.feed({6, 6}, 20);
        EXPECT_EQ(cli.run(args), 2);
        EXPECT_TRUE(cli.port.writes().empty());
        EXPECT_EQ(cli.stdoutText(),
                  "[message] The character \"\xE3\x80\x80\" (U+3000) cannot be sent: the module "
                  "would receive it as a 0 byte, the end of the text.\n");
    }
}

TEST(CliRunner, AScriptThatIsAFolderExits1WithAMessage)
{
    Cli cli;
    EXPECT_EQ(cli.run({"--script", ::testing::TempDir()}), 1);
    EXPECT_TRUE(cli.port.writes().empty());
    EXPECT_NE(cli.stderrText().find("cannot read the script"), std::string::npos);
}

TEST(CliRunner, AScriptLineOver1MiBIsRefusedWith2)
{
    const std::size_t mib = 1024 * 1024;
    const struct {
        std::size_t lineLength;
        int exit;
        std::size_t writes;
    } cases[] = {
        {mib, 0, 3},     // a command padded with blanks to exactly 1 MiB still runs
        {mib + 1, 2, 1}, // one byte more: refused, and the script ends there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineLength);
        Cli cli;
        cli.port.feed({6}, 20);
        cli.port.feedAt(300, {6});
        cli.port.feedAt(600, {6});
        std::string padded = "clear-screen";
        padded.resize(c.lineLength, ' ');
        EXPECT_EQ(
            cli.run({"--script", writeScript("clear-screen\n" + padded + "\nclear-screen\n")}),
            c.exit);
        EXPECT_EQ(cli.port.writes().size(), c.writes);
    }
}

// Endless zeros that count what was taken, like /dev/zero.
class EndlessZeros : public std::streambuf {
public:
    std::size_t served = 0;

protected:
    int_type underflow() override
    {
        if (served > 64 * 1024 * 1024)
            return traits_type::eof(); // a reader that never stops gives up here
        std::fill(std::begin(m_chunk), std::end(m_chunk), '\0');
        setg(m_chunk, m_chunk, m_chunk + sizeof m_chunk);
        served += sizeof m_chunk;
        return traits_type::to_int_type(m_chunk[0]);
    }

private:
    char m_chunk[4096];
};

// A stream whose reads fail, as reading a folder does.
class FailingReads : public std::streambuf {
protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST(ScriptLines, ALineEndlessOrFailingIsReportedWithoutHoldingMoreThan1MiB)
{
    EndlessZeros zeros;
    std::istream endless(&zeros);
    std::string line;
    EXPECT_EQ(readScriptLine(endless, line), ScriptLine::TooLong);
    EXPECT_LE(line.size(), kMaxScriptLine);
    EXPECT_LE(zeros.served, kMaxScriptLine + 4096);

    FailingReads failing;
    std::istream broken(&failing);
    EXPECT_EQ(readScriptLine(broken, line), ScriptLine::Unreadable);

    std::istringstream text("one\n\nlast");
    const ScriptLine expected[] = {ScriptLine::Line, ScriptLine::Line, ScriptLine::Line,
                                   ScriptLine::End};
    const char* lines[] = {"one", "", "last", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readScriptLine(text, line), expected[i]);
        EXPECT_EQ(line, lines[i]);
    }
}

TEST(ScriptLines, ACrLfLineEndIsNotCountedInTheLine)
{
    const std::string full(kMaxScriptLine, 'x');
    const struct {
        std::string text;
        std::vector<ScriptLine> reads;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\r\ntwo\r\n",
         {ScriptLine::Line, ScriptLine::Line, ScriptLine::End},
         {"one", "two", ""}},
        {"a\rb\n", {ScriptLine::Line, ScriptLine::End}, {"a\rb", ""}}, // a lone CR is kept
        {full + "\r\nnext\n", {ScriptLine::Line, ScriptLine::Line}, {full, "next"}},
        {full + "\rx\n", {ScriptLine::TooLong}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        std::istringstream in(c.text);
        std::string line;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_EQ(readScriptLine(in, line), c.reads[i]);
            if (i < c.lines.size()) {
                EXPECT_TRUE(line == c.lines[i]) << i; // no 1 MiB dump on failure
            }
        }
    }
}

TEST(CliRunner, ModuleTextOnATerminalHasItsControlCharactersEscaped)
{
    // The identity text would retitle the terminal, then carries a tab and a line break.
    const Bytes identity = {0x1B, ']',  '0', ';', 'o',  'w',  'n', 'e', 'd',
                            0x07, '\t', 'o', 'k', '\r', '\n', 'x', 0,   6};
    const struct {
        bool terminal;
        std::string viewer;
    } cases[] = {
        {true, "\\x1b]0;owned\\x07\tok\nx"},
        {false, "\x1b]0;owned\x07\tok\nx"}, // piped: byte for byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        Cli cli;
        cli.op.setEscapeControls(c.terminal);
        cli.port.respond([&identity](FakePort& p, const Bytes&) { p.feed(identity); });
        EXPECT_EQ(cli.run({"device-info"}), 0);
        EXPECT_EQ(cli.stdoutText(), "[viewer Device Info:]\n" + c.viewer +
                                        "\n[end viewer]\nGet Info: 126,71 : 4 bytes written\n"
                                        "> Command Acknowledged\n");
    }
}

TEST(CliRunner, ModuleTextOnStandardErrorIsEscapedAsOnStandardOutput)
{
    // A listing that never ends, carrying a title change, a bell, a C1 CSI
    // (the module's byte 155) and a clear-screen.
    const Bytes listing = {0x1B, ']', '0', ';',  'o', 'w', 'n', 'e',  'd', 0x07,
                           0x9B, '2', 'J', 0x1B, '[', '2', 'J', '\r', '\n'};
    const struct {
        bool terminal;
        std::string said;
    } cases[] = {
        {true, "\\x1b]0;owned\\x07\\x9b2J\\x1b[2J"},
        {false, "\x1b]0;owned\x07\xC2\x9B"
                "2J\x1b[2J"}, // piped: byte for byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        Cli cli;
        cli.op.setEscapeErrors(c.terminal);
        cli.port.respond([&listing](FakePort& p, const Bytes&) { p.feed(listing); });
        EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "sd-ls"}), 3);
        const std::string err = cli.stderrText();
        EXPECT_NE(err.find("the card's listing did not end:"), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        for (const char raw : {'\x1b', '\x07'}) {
            if (c.terminal) {
                EXPECT_EQ(err.find(raw), std::string::npos) << err;
            }
        }
    }
}

TEST(CliRunner, ANulInAScriptLineDoesNotCutItsMessage)
{
    const std::string script = writeScript(std::string("no\0such 1\n", 10));
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal);
        Cli cli;
        cli.op.setEscapeErrors(terminal);
        EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--script", script}), 2);
        const std::string word = terminal ? "no\\x00such" : std::string("no\0such", 7);
        EXPECT_NE(cli.stderrText().find("line 1: unknown command '" + word + "'"),
                  std::string::npos)
            << cli.stderrText();
    }
}

TEST(TerminalText, EscapesC0DelAndC1ControlsButNotTabsLineFeedsOrOtherText)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain \xC3\xA9 \xE2\x82\xAC\t\n", "plain \xC3\xA9 \xE2\x82\xAC\t\n"},
        {std::string("\0\x01\x1b\r\x7f", 5), "\\x00\\x01\\x1b\\x0d\\x7f"},
        {"\xC2\x9B"
         "2J \xC2\x80\xC2\xA0",
         "\\x9b2J \\x80\xC2\xA0"}, // U+00A0 is no control
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeControls(c.text), c.shown);
}

bool isBitmap(const std::string& file)
{
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".bmp") == 0;
}

TEST(CliRunner, PicturesGoOutAsFromTheWindow)
{
    for (const PictureFixture& f : pictureFixtures()) {
        if (!isBitmap(f.file) && !picture::decodesOtherFormats())
            continue; // a build without Qt reads bitmaps only
        for (const int depth : {16, 24}) {
            SCOPED_TRACE(std::string(f.file) + " " + std::to_string(depth));
            Cli cli;
            cli.port.feed({6}, 20);
            EXPECT_EQ(
                cli.run({"display-image", picturePath(f.file), "--depth", std::to_string(depth)}),
                0);
            const Bytes sent = cli.port.written();
            ASSERT_GE(sent.size(), 12u);
            EXPECT_EQ(sent[7] | (sent[8] << 8), f.width);
            EXPECT_EQ(Bytes(sent.begin() + 12, sent.end()), depth == 16 ? f.sent16 : f.sent24);
        }
    }
}

TEST(CliRunner, APictureOver100MegapixelsIsRefusedNamingItsSize)
{
    for (const char* file : tooLargePictures()) {
        if (!isBitmap(file) && !picture::decodesOtherFormats())
            continue; // a build without Qt reads bitmaps only
        SCOPED_TRACE(file);
        Cli cli;
        EXPECT_EQ(cli.run({"display-image", picturePath(file)}), 2);
        EXPECT_TRUE(cli.port.writes().empty());
        EXPECT_EQ(cli.stdoutText(), std::string("[message] ") + kTooLargeMessage + "\n");
    }
}

} // namespace tavrel::test

namespace tavrel::test {

// The module goes away during the second command: its status text is
// printed, then one line saying the line closed, and the script ends with 4
// with nothing more sent.
TEST(CliRunner, ALineClosedAtTheFarEndEndsTheRunWith4AndSaysSoOnce)
{
    Cli cli;
    cli.port.feed({6}, 20);
    cli.port.respond([](FakePort& port, const Bytes&) {
        if (port.writes().size() == 2)
            port.hangUp();
    });
    const std::string script = writeScript("clear-screen\nclear-screen\nclear-screen\n");
    EXPECT_EQ(cli.run({"--script", script}), 4);
    EXPECT_EQ(cli.port.writes().size(), 2u);
    EXPECT_EQ(cli.stdoutText(), std::string("Erase Screen: 126,71,69 : 3 bytes written\n"
                                            "> Command Acknowledged\n"
                                            "Erase Screen: 126,71,69 : 3 bytes written\n"
                                            "> No response!\n") +
                                    kClosedAtFarEnd + "\n");
}

// A trace that cannot be written is found at the first write that fails, not
// lost at the end: the run stops with 1, naming the trace file.
TEST(CliRunner, ATraceThatCannotBeWrittenEndsTheRunWith1NamingTheFile)
{
    if (!std::ifstream("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    Cli cli;
    cli.port.feed({6}, 20);
    cli.port.feedAt(300, {6});
    const std::string script = writeScript("clear-screen\nclear-screen\n");
    EXPECT_EQ(cli.run({"--trace", "/dev/full", "--script", script}), 1);
    EXPECT_EQ(cli.port.writes().size(), 1u);
    // A line of its own, whether or not a line about the default port came first.
    EXPECT_NE(std::string("\n")
                  .append(cli.stderrText())
                  .find("\ntavrel-cli: cannot write the trace file /dev/full: "),
              std::string::npos)
        << cli.stderrText();
}

// On a terminal the progress line is written again only when its number changes.
TEST(TextOperator, TheProgressLineIsWrittenOnlyWhenItsNumberChanges)
{
    ScratchFolder folder("tavrel-cli-progress-");
    std::FILE* err = std::fopen(folder.file("err").c_str(), "w+b");
    ASSERT_NE(err, nullptr);
    TextOperator op(nullptr, err, true);
    op.showProgress(true);
    for (const int position : {0, 0, 1, 1, 1, 2, 2, 100, 100})
        op.setProgress(position);
    op.showProgress(false);
    EXPECT_EQ(readAll(err), "progress   0%\rprogress   1%\rprogress   2%\rprogress 100%\n");
    std::fclose(err);
}

// Bitmaps that are not whole: cut short, or headers that declare more pixels
// than the file holds. None is filled in by another decoder, none is sent.
TEST(CliRunner, BitmapsThatAreNotWholeAreRefusedAndNothingIsSent)
{
    ScratchFolder folder("tavrel-cli-broken-");
    for (const auto& [name, bytes] : brokenBitmaps()) {
        SCOPED_TRACE(name);
        const std::string file = folder.put(name, bytes);
        Cli cli;
        EXPECT_EQ(cli.run({"display-image", file}), 2);
        EXPECT_TRUE(cli.port.writes().empty());
        EXPECT_EQ(cli.stdoutText(), "[message] File not found or invalid format\n");
        Cli save;
        EXPECT_EQ(save.run({"save-bmp", file, folder.file("out.bmp")}), 2);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bmp"));
    }
}

} // namespace tavrel::test
