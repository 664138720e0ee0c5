// What a test rig relies on: results as JSON Lines, scripts that name their
// failing line, expectations, waits, and refusals before anything is sent.
#include "CliFixture.h"
#include "JsonChecks.h"
#include "ScriptWords.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <deque>
#include <sstream>

namespace tavrel::test {

TEST(CliJson, EachCommandGivesOneObjectWithValuesOnlyWhenTheAnswerIsValid)
{
    const struct {
        std::vector<std::string> command;
        Bytes answer;
        const char* status; // compact JSON
        const char* verdict;
        const char* values;
        int exit;
    } cases[] = {
        {{"adc", "1"},
         {0x00, 0x02, 6},
         "[6]",
         "[\"Command Acknowledged\"]",
         R"({"channel":1,"value":512})",
         0},
        // a garbage answer: no value, whatever the two data bytes said
        {{"adc", "1"}, {0x31, 0x98, 0x87}, "[135]", "[\"Invalid Response(-121)\"]", "null", 3},
        {{"adc", "1"}, {0xFF, 0xFF, 6}, "[6]", "[\"Command Acknowledged\"]", "null", 3},
        {{"adc", "1"}, {}, "null", "null", "null", 3}, // silent
        {{"read-pixel", "1", "2"},
         {6, 10, 20, 30},
         "[6]",
         "[\"Foreground color set to 24-bit color response: 6, 10, 20, 30\"]",
         R"({"b":30,"g":20,"r":10})",
         0},
        {{"read-pixel", "1", "2"},
         {22, 34, 84, 26},
         "[22]",
         "[\"No value shown: the module's answer was not valid\"]",
         "null",
         3},
        {{"get-pins"},
         {6, 0x81},
         "[6]",
         "[\"Command Acknowledged\"]",
         R"({"pins":{"16":1,"17":0,"18":0,"19":0,"20":0,"21":0,"22":0,"23":1}})",
         0},
        {{"get-pins"}, {15, 0x81}, "[15]", "[\"Command Error\"]", "null", 3}, // NAK
        {{"clear-screen"}, {15}, "[15]", "[\"Command Error\"]", "null", 3},
        {{"sd-dir"},
         {'A', '.', 'T', 'X', 'T', ' ', ' ', '1', '0', '\r', '\n', 0},
         "null",
         "null",
         R"({"files":[{"name":"A.TXT","size":10}]})",
         0},
        {{"sd-dir"}, {}, "null", "[\"No listing (the module did not answer)\"]", "null", 3},
        // sd-ls gives the same files as sd-dir, and nothing but its object
        {{"sd-ls"},
         {'A', '.', 'T', 'X', 'T', ' ', ' ', '1', '0', '\r', '\n', 'B', ' ', '0', 0},
         "null",
         "null",
         R"({"files":[{"name":"A.TXT","size":10},{"name":"B","size":0}]})",
         0},
        {{"sd-ls", "--json"},
         {'A', '.', 'T', 'X', 'T', ' ', ' ', '1', '0', '\r', '\n', 0},
         "null",
         "null",
         R"({"files":[{"name":"A.TXT","size":10}]})",
         0},
        {{"sd-ls"}, {}, "null", "null", "null", 3},
        {{"sd-ls"},
         {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't', 0},
         "null",
         "null",
         "null",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " answered " + std::to_string(c.answer.size()) + " bytes");
        Cli cli;
        answerInTurn(cli, {c.answer});
        std::vector<std::string> args = {"--port", "/dev/ttyUSB0", "--json"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        EXPECT_EQ(cli.run(args), c.exit);
        const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
        ASSERT_EQ(lines.size(), 2u);
        const QJsonObject& r = lines[0];
        EXPECT_FALSE(r.contains("line"));
        EXPECT_EQ(r["command"].toString().toStdString(), c.command[0]);
        EXPECT_EQ(r["args"].toArray().size(), static_cast<qsizetype>(c.command.size() - 1));
        EXPECT_EQ(r["sent"].toInt(), static_cast<int>(cli.port.written().size()));
        EXPECT_EQ(compactJson(r["status"]), c.status);
        EXPECT_EQ(compactJson(r["verdict"]), c.verdict);
        EXPECT_EQ(compactJson(r["values"]), c.values);
        EXPECT_TRUE(r["messages"].isArray());
        for (const QJsonValue m : r["messages"].toArray()) // no unchecked value in a message
            EXPECT_TRUE(std::string(c.values) != "null" || !m.toString().contains("Current value"));
        EXPECT_EQ(r["exit"].toInt(), c.exit);
        EXPECT_EQ(compactJson(lines[1]), R"({"summary":{"commands":1,"exit":)" +
                                             std::to_string(c.exit) + R"(,"failed":)" +
                                             (c.exit == 0 ? "0" : "1") + "}}");
    }
}

TEST(CliText, AValueIsPrintedOnlyOnceItsAnswerIsKnownValid)
{
    Cli cli;
    answerInTurn(cli, {{0x31, 0x98, 0x87}});
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "adc", "1"}), 3);
    const std::string out = cli.stdoutText();
    EXPECT_EQ(out.find("39"), std::string::npos) << out;
    EXPECT_NE(out.find("> Invalid Response(-121)\n> No value shown"), std::string::npos) << out;

    Cli silent;
    EXPECT_EQ(silent.run({"--port", "/dev/ttyUSB0", "sd-dir"}), 3);
    EXPECT_NE(silent.stdoutText().find("> No listing (the module did not answer)\n"),
              std::string::npos);
}

TEST(CliScript, EveryFailureNamesItsLineAndFailFastStopsAtTheFirst)
{
    // line 2 has no answer (3), line 5 is refused (2): the run stops there
    const std::string script = writeScript("clear-screen\nclear-screen\n\nclear-screen\n"
                                           "adc --help\nclear-screen\n");
    const struct {
        bool failFast;
        int exit;
        std::size_t packets;
        const char* named;
    } cases[] = {
        {false, 3, 3,
         "line 5: unknown option '--help' for adc; use -- before a value that "
         "starts with -\n"},
        {true, 3, 2, ""},
    };
    for (const auto& c : cases) {
        Cli cli;
        answerInTurn(cli, {{6}, {}, {6}, {6}});
        std::vector<std::string> args = {"--port", "/dev/ttyUSB0", "--script", script};
        if (c.failFast)
            args.insert(args.begin(), "--fail-fast");
        EXPECT_EQ(cli.run(args), c.exit);
        EXPECT_EQ(cli.port.writes().size(), c.packets);
        EXPECT_EQ(cli.stderrText(),
                  std::string("line 2: clear-screen failed (exit 3)\n") + c.named);
    }
}

TEST(CliScript, ABomIsSkippedAndQuotedWordsTakeEscapes)
{
    Cli cli;
    answerInTurn(cli, {{6}, {6}});
    const std::string script =
        writeScript("\xEF\xBB\xBF"
                    "clear-screen\nprint-text 0 0 \"say \\\"hi\\\"\\t\\x41\\\\\"\n");
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--script", script}), 0) << cli.stderrText();
    const Bytes text = {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', '\t', 'A', '\\', 0};
    ASSERT_EQ(cli.port.writes().size(), 2u);
    const Bytes& sent = cli.port.writes()[1].bytes;
    EXPECT_EQ(Bytes(sent.end() - static_cast<long>(text.size()), sent.end()), text);

    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {R"(a "\n\r")", {"a", "\n\r"}},
        {R"("C:\dir")", {"C:\\dir"}}, // an unknown escape keeps its backslash
        {R"("\xZZ\x4a")", {"\\xZZJ"}},
        {R"(a\n)", {"a\\n"}}, // outside quotes a backslash is a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(scriptWords(c.line), c.words) << c.line;
}

TEST(CliRefusals, FlagLikeWordsAndCharactersOver127AreRefusedBeforeSending)
{
    const struct {
        std::vector<std::string> command;
        const char* said; // on standard error or standard output
    } cases[] = {
        {{"adc", "--help"}, "unknown option '--help' for adc; use -- before a value"},
        {{"sd-open-write", "-h"}, "unknown option '-h' for sd-open-write"},
        {{"sd-erase", "--help"}, "unknown option '--help' for sd-erase"},
        {{"dac", "1", "--foo"}, "unknown option '--foo' for dac"},
        {{"draw-line", "0", "0", "1", "-x"}, "unknown option '-x' for draw-line"},
        {{"display-image", "-q", "a.bmp"}, "unknown option '-q' for display-image"},
        {{"set-pixel", "-5", "3"},
         "tavrel-cli: the point X -5, Y 3 is off the screen: X is 0 to 319, Y 0 to 239\n"},
        {{"draw-line", "0", "0", "400", "10"},
         "tavrel-cli: the point X 400, Y 10 is off the screen: X is 0 to 319, Y 0 to 239\n"},
        {{"print-text", "0", "0", "h\xC3\xA9llo"},
         "The character \"\xC3\xA9\" (U+00E9) cannot be sent: the module's font has only"},
        {{"print-char", "0", "0", "\xC3\xA9"}, "(U+00E9) cannot be sent"},
        {{"sd-write", "caf\xC3\xA9"}, "(U+00E9) cannot be sent"},
        {{"sd-read", "256"}, "tavrel-cli: COUNT is 256: it must be 0 to 255\n"},
        {{"sd-write", std::string(256, 'x')},
         "tavrel-cli: the text is 256 bytes: it must be at most 255\n"},
        {{"sd-send", "/nonexistent/B.TXT"},
         "tavrel-cli: /nonexistent/B.TXT: there is no such file\n"},
        {{"sd-get", "/nonexistent/B.TXT"},
         "tavrel-cli: /nonexistent/B.TXT: its folder does not exist\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " " + c.command.back());
        Cli cli;
        std::vector<std::string> args = {"--port", "/dev/ttyUSB0"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        EXPECT_EQ(cli.run(args), 2);
        EXPECT_TRUE(cli.port.writes().empty());
        const std::string said = cli.stdoutText() + cli.stderrText();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    Cli cli; // after "--" such a word is a value
    answerInTurn(cli, {{6}, {6}});
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "sd-write", "--", "-h"}), 0);
}

TEST(CliExpect, EachExpectationPassesOrFailsItsLineNamingExpectedAndSeen)
{
    const Bytes listing = {'A', '.', 'T', 'X', 'T', ' ', '1', '0', '\r', '\n', 0};
    const struct {
        const char* line;
        Bytes answer;
        int exit;
        const char* said; // on standard error
    } cases[] = {
        {"expect-adc 1 500 600", {0x00, 0x02, 6}, 0, ""},
        {"expect-adc 1 500 600",
         {0xBC, 0x02, 6},
         3,
         "line 1: expected ADC channel 1 from 500 to 600, seen 700\n"},
        {"expect-adc 1 0 1023", {0x31, 0x98, 0x87}, 3, "line 1: expect-adc failed (exit 3)\n"},
        {"expect-pins P16=1 23=1 P17=0", {6, 0x81}, 0, ""},
        {"expect-pins P16=0 P17=0", {6, 0x81}, 3, "line 1: expected P16=0, seen P16=1\n"},
        {"expect-pixel 1 2 10 20 30", {6, 10, 20, 30}, 0, ""},
        {"expect-pixel 1 2 12 20 30 --tolerance 2", {6, 10, 20, 30}, 0, ""},
        {"expect-pixel 1 2 13 20 30 --tolerance 2",
         {6, 10, 20, 30},
         3,
         "line 1: expected pixel 1 2 to be 13 20 30 (tolerance 2), seen 10 20 30\n"},
        {"expect-file a.txt 10", listing, 0, ""},
        {"expect-file A.TXT 11", listing, 3,
         "line 1: expected the card file A.TXT of 11 bytes, seen 10 bytes\n"},
        {"expect-file B.TXT", listing, 3,
         "line 1: expected the card file B.TXT, seen no such file\n"},
        {"expect-adc 1 500", {}, 2, "line 1: expect-adc takes CHANNEL (0 to 3) MIN MAX\n"},
        {"expect-pins P24=1", {}, 2, "line 1: expect-pins takes P16=0 to P23=1, not P24=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Cli cli;
        answerInTurn(cli, {c.answer});
        EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--script", writeScript(c.line)}), c.exit);
        EXPECT_EQ(cli.stderrText(), c.said);
        if (c.exit == 3 && c.answer.size() > 2 && c.answer[2] == 6) {
            // the value, then what was expected
            EXPECT_LT(cli.stdoutText().find("[message] Current value"),
                      cli.stdoutText().find("[expect] expected"));
        }
    }
}

TEST(CliWait, WaitsOnTheClockAndRefusesADurationWithoutItsUnit)
{
    Cli cli;
    const std::int64_t before = cli.clock.nowMs();
    EXPECT_EQ(cli.run({"--script", writeScript("wait 250ms\nwait 2s\n")}), 0);
    EXPECT_EQ(cli.clock.nowMs() - before, 2250);
    EXPECT_TRUE(cli.opened.empty()); // no port needed
    for (const char* bad : {"wait 250", "wait 2m", "wait", "wait -1s"}) {
        Cli refused;
        EXPECT_EQ(refused.run({"--script", writeScript(bad)}), 2) << bad;
    }
}

TEST(CliPort, TavrelPortIsTheDefaultAndTheEmulatorIsSaidWhenUsedByDefault)
{
    if (std::string(SerialLink::kDefaultPort) == "emulator") { // not COM5 on Windows
        Cli cli;
        answerInTurn(cli, {{6}});
        EXPECT_EQ(cli.run({"clear-screen"}), 0);
        EXPECT_EQ(cli.stderrText(),
                  "tavrel-cli: no --port and no TAVREL_PORT given: using the emulator\n");
    }
    qputenv("TAVREL_PORT", "/dev/ttyS9");
    Cli cli;
    answerInTurn(cli, {{6}});
    EXPECT_EQ(cli.run({"clear-screen"}), 0);
    qunsetenv("TAVREL_PORT");
    EXPECT_EQ(cli.opened, std::vector<std::string>{"/dev/ttyS9"});
    EXPECT_EQ(cli.stderrText(), "");
}

} // namespace tavrel::test
