// What a rig reads from tavrel-cli alone: every --json line valid UTF-8 JSON
// with the answer as read, expectations with expected, seen and passed,
// a JUnit report, and the rig-only commands' words taken strictly.
#include "CliFixture.h"
#include "CliResults.h"
#include "JsonChecks.h"
#include "JunitReport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <deque>
#include <sstream>

namespace tavrel::test {

TEST(CliJsonAnswer, EveryObjectSaysTheAnswerAsReadAndTheStatusByteThatCame)
{
    // An empty answer stands for silence. The status is the single byte that came as one: get-pins
    // answered by 6 alone is short yet has status 6, since the pins' byte is what is missing,
    // while an adc value of two bytes without its closing 6 has none. Exit 3 goes with an answer
    // that is not good, 2 with a command that asked nothing.
    const struct {
        std::vector<std::string> command;
        Bytes answer;
        const char* answerName; // compact JSON
        const char* status;
        int exit;
    } cases[] = {
        {{"clear-screen"}, {6}, "[\"ack\"]", "[6]", 0},
        {{"clear-screen"}, {15}, "[\"nak\"]", "[15]", 3},
        {{"clear-screen"}, {200}, "[\"other\"]", "[200]", 3},
        {{"clear-screen"}, {}, "[\"silent\"]", "null", 3},
        {{"adc", "1"}, {15}, "[\"nak\"]", "[15]", 3}, // a refusal in place of the value
        {{"adc", "1"}, {0x00, 0x02}, "[\"short\"]", "null", 3},
        {{"read-pixel", "1", "2"}, {15}, "[\"nak\"]", "[15]", 3},
        {{"read-pixel", "1", "2"}, {}, "[\"silent\"]", "null", 3},
        {{"get-pins"}, {6}, "[\"short\"]", "[6]", 3},
        {{"sd-dir"}, {'A', ' ', '1', 0}, "[\"ack\"]", "null", 0},
        {{"sd-get", "/nonexistent/B.TXT"}, {}, "null", "null", 2}, // nothing was asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " answered " + std::to_string(c.answer.size()) + " bytes");
        // A new fixture for every case, because its output file keeps growing: with a shared one
        // the earlier cases' objects would be counted too.
        Cli cli;
        answerInTurn(cli, {c.answer});
        std::vector<std::string> args = {"--port", "/dev/ttyUSB0", "--json"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        EXPECT_EQ(cli.run(args), c.exit);
        const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
        // The command's object comes first and the run's summary last.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(compactJson(lines[0]["answer"]), c.answerName);
        EXPECT_EQ(compactJson(lines[0]["status"]), c.status);
        EXPECT_EQ(lines[0]["exit"].toInt(), c.exit);
        // when it started (ISO 8601, UTC, milliseconds) and how long it took
        EXPECT_EQ(lines[0]["started"].toString().size(), 24) << compactJson(lines[0]);
        // Ten characters of date, a T, twelve of time with milliseconds and this Z make the 24.
        EXPECT_TRUE(lines[0]["started"].toString().endsWith('Z'));
        // The default of -1 makes a missing or non-numeric ms fail, as 0 is a valid time.
        EXPECT_GE(lines[0]["ms"].toInt(-1), 0);
    }
}

TEST(CliJsonAnswer, TheTimeACommandTookIsOnTheRunsClock)
{
    // Time is the fixture's virtual clock, so the durations can be compared exactly. The one
    // answer is left for clear-screen, as wait writes no packet.
    Cli cli;
    answerInTurn(cli, {{6}});
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--json", "--script",
                       writeScript("wait 250ms\nclear-screen\n")}),
              0);
    const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["ms"].toInt(), 250);
    EXPECT_EQ(lines[1]["ms"].toInt(), 10); // the reply reader's 10 ms, then the byte at once
}

TEST(CliJsonText, BytesThatAreNotUtf8AreEscapedSoEveryLineStaysUtf8)
{
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},            // UTF-8 goes through
        {"\xFF\xFE", "\"\\u00ff\\u00fe\""},            // stray bytes, each escaped
        {"a\xC3", "\"a\\u00c3\""},                     // a sequence cut short
        {"\xC0\xAF", "\"\\u00c0\\u00af\""},            // an overlong form
        {"\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""}, // a surrogate
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // beyond the first plane
        {"q\"\\\r\n\t\x01", "\"q\\\"\\\\\\r\\n\\t\\u0001\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
        EXPECT_TRUE(validUtf8(jsonString(c.text)));
    }
    // through the runner: the words as typed, and a script line of stray bytes
    Cli cli;
    answerInTurn(cli, {{'A', ' ', '1', 0}});
    // The first script line spells the byte as the four characters \xff, which the script's reader
    // turns into one byte; the second holds raw FF FE. The run returns 3 from the failed
    // expectation, though the line after it ends with 2.
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--json", "--script",
                       writeScript("expect-file \"\\xff.TXT\"\n\xFF\xFE\n")}),
              3);
    const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["args"].toArray()[0].toString(), QString::fromUtf8("\xC3\xBF.TXT"));
    EXPECT_TRUE(
        lines[0]["messages"].toArray()[0].toString().contains(QString::fromUtf8("\xC3\xBF.TXT")));
    EXPECT_EQ(lines[1]["command"].toString(), QString::fromUtf8("\xC3\xBF\xC3\xBE"));
    EXPECT_EQ(lines[1]["exit"].toInt(), 2);
}

TEST(CliJsonRefusals, ALineThatRunsNoCommandStillGetsItsObject)
{
    // Cases with a script end their options in --script, and the path of the written file is
    // appended below. A good --port comes before them all, so the case of a second --port tests
    // its missing value.
    const struct {
        std::vector<std::string> args;
        std::string script;
        int exit;
        const char* error; // the object's "error" holds it
    } cases[] = {
        {{"--json", "--baud", "9", "clear-screen"}, "", 1, "the rate must be one of 115200, 57600"},
        {{"--json", "--baud", "1000", "clear-screen"}, "", 1, "or 300, not '1000'"},
        {{"--json", "--port"}, "", 1, "--port needs a value"},
        {{"--json", "--script"},
         "clear-screen\nprint-text 0 0 \"open\n",
         2,
         "a quote is not closed"},
        {{"--json", "--script"},
         "clear\n",
         2,
         "unknown command 'clear'; did you mean clear-screen?"},
        {{"--json", "draw-line", "0", "0", "10", "10", "--json"},
         "",
         2,
         "--json is an option of tavrel-cli itself: give it before the command word draw-line"},
        {{"--json", "--emulator-option", "--fault=nak", "clear-screen"},
         "",
         1,
         "--emulator-option is for --port emulator or emulator:new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Cli cli;
        answerInTurn(cli, {{6}});
        std::vector<std::string> args = {"--port", "/dev/ttyUSB0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (!c.script.empty())
            args.push_back(writeScript(c.script));
        EXPECT_EQ(cli.run(args), c.exit);
        const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
        ASSERT_GE(lines.size(), 2u) << cli.stdoutText();
        // Counted from the end, the refusal is the object before the summary, whatever objects
        // earlier script lines left in front of it.
        const QJsonObject& refused = lines[lines.size() - 2];
        EXPECT_TRUE(refused["error"].toString().contains(c.error))
            << refused["error"].toString().toStdString();
        EXPECT_EQ(refused["exit"].toInt(), c.exit);
        EXPECT_EQ(lines.back()["summary"].toObject()["exit"].toInt(), c.exit);
    }
}

TEST(CliJsonExpect, AnExpectationSaysWhatWasExpectedWhatWasSeenAndWhetherItPassed)
{
    // A directory listing as the module sends it: name, space, size, line end, and a 0 that closes
    // it.
    const Bytes listing = {'A', '.', 'T', 'X', 'T', ' ', '1', '0', '\r', '\n', 0};
    // The answers are raw bytes. An adc value comes low byte first and then 6: BC 02 is 0x02BC,
    // 700, above 600, and 00 02 is 512, within 500 to 600. For pins, 81 hex has bits 0 and 7 set,
    // read as P16 and P23 high, so P16=0 fails. Red 13 against 10 differs by 3, over the tolerance
    // of 2.
    const struct {
        const char* line;
        Bytes answer;
        const char* expected;
        const char* seen;
        bool passed;
        const char* answerName;
    } cases[] = {
        {"expect-adc 1 500 600",
         {0xBC, 0x02, 6},
         R"({"channel":1,"max":600,"min":500})",
         "[700]",
         false,
         "ack"},
        {"expect-adc 1 500 600",
         {0x00, 0x02, 6},
         R"({"channel":1,"max":600,"min":500})",
         "[512]",
         true,
         "ack"},
        {"expect-adc 1 500 600",
         {15},
         R"({"channel":1,"max":600,"min":500})",
         "null",
         false,
         "nak"},
        {"expect-pins P16=0 P23=1",
         {6, 0x81},
         R"({"16":0,"23":1})",
         R"({"16":1,"23":1})",
         false,
         "ack"},
        {"expect-pixel 1 2 13 20 30 --tolerance 2",
         {6, 10, 20, 30},
         R"({"b":30,"g":20,"r":13,"tolerance":2,"x":1,"y":2})",
         R"({"b":30,"g":20,"r":10})",
         false,
         "ack"},
        {"expect-pixel 1 2 10 20 30",
         {},
         R"({"b":30,"g":20,"r":10,"tolerance":0,"x":1,"y":2})",
         "null",
         false,
         "silent"},
        {"expect-file a.txt 10", listing, R"({"name":"a.txt","size":10})",
         R"({"name":"A.TXT","size":10})", true, "ack"},
        {"expect-file B.TXT", listing, R"({"name":"B.TXT","size":null})", R"({"name":null})", false,
         "ack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Cli cli;
        answerInTurn(cli, {c.answer});
        const int exit =
            cli.run({"--port", "/dev/ttyUSB0", "--json", "--script", writeScript(c.line)});
        EXPECT_EQ(exit, c.passed ? 0 : 3);
        const std::vector<QJsonObject> lines = jsonObjects(cli.stdoutText());
        ASSERT_EQ(lines.size(), 2u);
        // Qt's JSON objects keep their keys sorted, which is why max stands before min here
        // whatever order the runner wrote.
        EXPECT_EQ(compactJson(lines[0]["expected"]), c.expected);
        EXPECT_EQ(compactJson(lines[0]["seen"]), c.seen);
        // The default is the opposite of what is wanted, so an object without passed fails in
        // either case.
        EXPECT_EQ(lines[0]["passed"].toBool(!c.passed), c.passed);
        EXPECT_EQ(lines[0]["answer"].toString().toStdString(), c.answerName);
    }
}

TEST(CliStrictWords, EveryRigOnlyCommandRefusesABadWordByNameAndSendsNothing)
{
    // Many of these words would get through a lenient number reader: 1e1 as a float, 0x10 as hex,
    // +5 with its sign, 10k by its leading digits. 5O0 has a letter O in it. Others are well
    // formed but out of range, such as 256 for a colour, or a MIN above its MAX.
    const struct {
        const char* line;
        const char* word; // named in the refusal
    } cases[] = {
        {"expect-pixel abc 1 0 0 0", "'abc'"},
        {"expect-pixel 1 1e1 0 0 0", "'1e1'"},
        {"expect-pixel 1 1 0x10 0 0", "'0x10'"},
        {"expect-pixel 1 1 256 0 0", "'256'"},
        {"expect-pixel 1 1 0 0 0 --tolerance 2x", "'2x'"},
        {"expect-pixel 1 1 0 0 0 --tolerance -1", "'-1'"},
        {"expect-adc 1 600 500", "MIN 600 is above MAX 500"},
        {"expect-adc 1 5O0 600", "'5O0'"},
        {"expect-adc 4 0 10", "'4'"},
        {"expect-adc 1 +5 10", "'+5'"},
        {"expect-adc 1 \" 5\" 10", "' 5'"},
        {"expect-pins P16=2", "P16=2"},
        {"expect-pins P1x=1", "P1x=1"},
        {"expect-file A.TXT 10k", "'10k'"},
        {"wait 10", "'10'"},
        {"wait 1.5s", "'1.5s'"},
        {"monitor --adc 0,5 --count 2", "'0,5'"},
        {"monitor --count 2x", "'2x'"},
        {"monitor --count 2 --interval 5", "'5'"},
        {"monitor --seconds 0", "'0'"},
        {"emulator-set adc 1 1e3", "1e3"},
        {"emulator-set adc 01x 5", "01x"},
        {"emulator-set pin P16 up", "up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Cli cli;
        EXPECT_EQ(cli.run({"--port", "emulator", "--script", writeScript(c.line)}), 2);
        // The fixture hands its fake port to the runner whatever the port text, so a packet sent
        // before the words were checked would show up here.
        EXPECT_TRUE(cli.port.writes().empty());
        EXPECT_NE(cli.stderrText().find(c.word), std::string::npos) << cli.stderrText();
    }
}

TEST(CliJunit, TheReportHasOneCaseALineWithTheFailureExpectedAndSeen)
{
    Cli cli;
    // Two answers are enough, one for the first clear-screen and one reading 700 for the first
    // expect-adc: wait sends nothing, and the second expect-adc is refused before it sends.
    answerInTurn(cli, {{6}, {0xBC, 0x02, 6}});
    const std::string report = cli.folder.file("report.xml");
    const std::string script = writeScript("# a rig\nclear-screen\nexpect-adc 1 500 600\n"
                                           "wait 5ms\nexpect-adc 1 600 500\nclear-screen\n");
    EXPECT_EQ(cli.run({"--port", "/dev/ttyUSB0", "--junit", report, "--script", script}), 3);
    std::FILE* file = std::fopen(report.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const std::string xml = readAll(file);
    std::fclose(file);
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    struct Seen {
        QString name;
        QString time;
        QString kind; // "", "failure", "error"
        QString message;
        QString body;
    };
    std::vector<Seen> cases;
    QXmlStreamAttributes suite;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"testsuite")
            suite = reader.attributes();
        else if (reader.name() == u"testcase")
            cases.push_back({reader.attributes().value("name").toString(),
                             reader.attributes().value("time").toString(),
                             {},
                             {},
                             {}});
        else if (reader.name() == u"failure" || reader.name() == u"error") {
            // A failure or error element is inside its testcase, so the case it belongs to is the
            // last one pushed.
            cases.back().kind = reader.name().toString();
            cases.back().message = reader.attributes().value("message").toString();
            // Read last, as this moves the reader past the element's start, and its name and
            // attributes go with it.
            cases.back().body = reader.readElementText();
        }
    }
    // atEnd is also true after an error, so a malformed report ends the loop early and is told
    // from a complete one only here.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml;
    EXPECT_EQ(suite.value("tests").toString(), "4"); // the refusal ends the script
    EXPECT_EQ(suite.value("failures").toString(), "1");
    EXPECT_EQ(suite.value("errors").toString(), "1");
    ASSERT_EQ(cases.size(), 4u);
    EXPECT_EQ(cases[0].name, "line 2: clear-screen");
    EXPECT_EQ(cases[0].kind, "");
    EXPECT_EQ(cases[1].name, "line 3: expect-adc 1 500 600");
    EXPECT_EQ(cases[1].kind, "failure");
    EXPECT_TRUE(
        cases[1].message.contains(R"(expected {"channel":1,"min":500,"max":600}, seen 700)"))
        << cases[1].message.toStdString();
    EXPECT_TRUE(cases[1].body.contains("seen: 700"));
    EXPECT_EQ(cases[2].time, "0.005");
    EXPECT_EQ(cases[3].kind, "error");
    EXPECT_TRUE(cases[3].message.contains("MIN 600 is above MAX 500"));
}

TEST(CliJunit, TextsXmlCannotHoldAreReplacedAndMarkupEscaped)
{
    EXPECT_EQ(xmlText("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
    // XML 1.0 allows no character 01, and FF is not UTF-8; each becomes U+FFFD, the bytes EF BF
    // BD.
    EXPECT_EQ(xmlText("x\x01y\xFFz"), "x\xEF\xBF\xBDy\xEF\xBF\xBDz");
    // An XML parser turns a carriage return and line feed into the line feed alone; written as a
    // reference, the carriage return survives.
    EXPECT_EQ(xmlText("caf\xC3\xA9\r\n"), "caf\xC3\xA9&#13;\n");
}

TEST(CliWords, AMistypedCommandIsAnsweredWithTheNearestOne)
{
    // A word that begins just one of the names is answered with it, however much is left out:
    // clear gives clear-screen. drw-circle begins none and is matched by likeness, being one
    // letter short.
    const std::vector<std::string> names = {"clear-screen", "draw-line", "draw-circle", "adc"};
    EXPECT_EQ(closestWord("clear", names), "clear-screen");
    EXPECT_EQ(closestWord("draw-lin", names), "draw-line");
    EXPECT_EQ(closestWord("drw-circle", names), "draw-circle");
    EXPECT_EQ(closestWord("draw", names), ""); // two begin with it: neither is guessed
    EXPECT_EQ(closestWord("zzz", names), "");
    EXPECT_EQ(unknownCommandText("--jsno"),
              "unknown option '--jsno'; did you mean --json? (see --help)");
    // A command's own options, as its usage names them.
    EXPECT_EQ(unknownOptionText("--soild", "draw-circle"),
              "unknown option '--soild' for draw-circle (did you mean --solid?); use -- before a "
              "value that starts with -");
    // The value after = does not hinder the match: --dpeth=16 still finds --depth, and the message
    // repeats the whole word as typed.
    EXPECT_EQ(unknownOptionText("--dpeth=16", "display-image"),
              "unknown option '--dpeth=16' for display-image (did you mean --depth?); use -- "
              "before a value that starts with -");
    EXPECT_EQ(unknownOptionText("--xyzzy", "draw-circle"),
              "unknown option '--xyzzy' for draw-circle; use -- before a value that starts with -");
}

} // namespace tavrel::test
