// A rig that reads tavrel-cli's standard output as JSON lines and nothing
// else, against emulator:new and its faults: every line is one valid UTF-8
// JSON object whatever happens, and ack, nak and silence are told apart.

#include "RunProgram.h"
#include "ScratchFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace tavrel::test {
namespace {

// A rig's script of 30 lines: drawing, expectations that pass and fail, the
// monitor, the card, a capture, and words that are not UTF-8.
const char* const kBody = "# a rig's run, read from --json alone\n"
                          "set-background 0 0 0\n"
                          "clear-screen\n"
                          "set-foreground 255 0 0\n"
                          "set-pixel 3 4\n"
                          "expect-pixel 3 4 255 0 0\n"
                          "expect-pixel 3 4 0 255 0\n"
                          "read-pixel 3 4\n"
                          "adc 1\n"
                          "expect-adc 1 0 1023\n"
                          "expect-adc 1 1000 1023\n"
                          "get-pins\n"
                          "expect-pins P16=0\n"
                          "monitor --adc 0,1 --pins --count 3\n"
                          "sd-open-write RIG.TXT\n"
                          "sd-write \"rig\"\n"
                          "sd-close\n"
                          "expect-file RIG.TXT 3\n"
                          "expect-file \"\\xff\\xfe.TXT\"\n"
                          "sd-ls\n"
                          "sd-dir\n"
                          "capture CAPTURE\n"
                          "device-info\n"
                          "wait 10ms\n"
                          "get-pins\n"
                          "draw-line 0 0 10 10\n"
                          "clear-screen\n"
                          "draw-circle 50 50 10\n"
                          "print-text 0 0 \"done\"\n"
                          "expect-adc 0 0 1023\n";

struct Objects {
    std::vector<QJsonObject> results; // one a command or refused line
    std::vector<QJsonObject> samples;
    std::vector<QJsonObject> summaries;
};

// Standard output line by line: each must be valid UTF-8 and one JSON object.
Objects readObjects(const std::string& out)
{
    Objects o;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(QByteArray::fromStdString(line));
        EXPECT_FALSE(utf8.hasError()) << line;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_TRUE(doc.isObject()) << line;
        const QJsonObject object = doc.object();
        if (object.contains("sample"))
            o.samples.push_back(object);
        else if (object.contains("summary"))
            o.summaries.push_back(object);
        else
            o.results.push_back(object);
    }
    return o;
}

int testcases(const std::string& xml, int& failures)
{
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    int cases = 0;
    failures = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        cases += reader.name() == u"testcase" ? 1 : 0;
        failures += reader.name() == u"failure" ? 1 : 0;
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return cases;
}

TEST(CliResultsE2E, everyLineOfARigsScriptIsOneJsonObjectHoweverItEnds)
{
    const struct {
        const char* name;
        std::string tail;  // appended to the body
        const char* fault; // the emulator's --fault, or none
        int exit;
        std::size_t results; // command objects
    } cases[] = {
        {"an unclosed quote", "print-text 0 0 \"open\n", nullptr, 3, 30},
        {"a refusal", "emulator-sets adc 1 5\nclear-screen\n", nullptr, 3, 30},
        {"a hang-up", "", "hangup-after=60", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder("tavrel-results-");
        std::string script = kBody + c.tail;
        script.replace(script.find("CAPTURE"), 7, folder.file("out.png"));
        std::vector<std::string> args = {
            "--port", "emulator:new", "--emulator-option",       "--print-screen-ms=0",
            "--json", "--junit",      folder.file("report.xml"), "--script",
            "-"};
        if (c.fault)
            args.insert(args.begin() + 2, {"--emulator-option", std::string("--fault=") + c.fault});
        const ProgramResult r = runProgram(TAVREL_CLI, args, script, 60000);
        EXPECT_EQ(r.exitStatus, c.exit) << r.err;
        const Objects o = readObjects(r.out);
        ASSERT_EQ(o.summaries.size(), 1u) << r.out;
        EXPECT_EQ(o.summaries[0]["summary"].toObject()["exit"].toInt(), c.exit);
        ASSERT_FALSE(o.results.empty());
        const QJsonObject& last = o.results.back();
        if (c.results != 0) { // the whole body ran, then its last line
            EXPECT_EQ(o.results.size(), c.results);
            EXPECT_EQ(o.samples.size(), 3u); // the monitor's, on standard output as JSON
            EXPECT_EQ(last["exit"].toInt(), 2);
            EXPECT_FALSE(last["error"].toString().isEmpty());
            const QJsonObject& missed = o.results[5]; // expect-pixel 3 4 0 255 0
            EXPECT_EQ(missed["passed"].toBool(true), false);
            EXPECT_GE(missed["seen"].toObject()["r"].toInt(), 240);
            EXPECT_EQ(missed["answer"].toString(), "ack");
            EXPECT_EQ(o.results[20]["exit"].toInt(), 0) << "capture"; // capture
            int failures = 0;
            std::ifstream in(folder.file("report.xml"), std::ios::binary);
            const std::string xml((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
            EXPECT_EQ(testcases(xml, failures), static_cast<int>(c.results));
            EXPECT_EQ(failures, 3); // the two missed expectations and the stray name
        } else { // the line closed at the far end part way, and its object says so
            EXPECT_EQ(last["exit"].toInt(), 4);
            EXPECT_TRUE(last["messages"].toArray().last().toString().contains("far end"));
        }
    }
}

TEST(CliResultsE2E, aRigTellsAcknowledgementRefusalAndSilenceApart)
{
    const struct {
        const char* fault;
        const char* answer;
        int status; // -1: null
    } cases[] = {{nullptr, "ack", 6}, {"nak", "nak", 15}, {"silent", "silent", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> args = {"--port", "emulator:new", "--json", "--script", "-"};
        if (c.fault)
            args.insert(args.begin() + 2, {"--emulator-option", std::string("--fault ") + c.fault});
        const ScratchFolder folder("tavrel-answers-");
        const ProgramResult r = runProgram(TAVREL_CLI, args,
                                           "clear-screen\nexpect-pixel 0 0 0 0 0\nsd-get " +
                                               folder.file("X.TXT") + "\n");
        const Objects o = readObjects(r.out);
        ASSERT_EQ(o.results.size(), 3u) << r.out << r.err;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(o.results[i]["answer"].toString().toStdString(), c.answer) << i;
            EXPECT_EQ(o.results[i]["status"].toInt(-1), c.status) << i;
        }
        // a file not on the card: the module refuses it, whatever else it does
        const char* missing = c.fault && std::string(c.fault) == "silent" ? "silent" : "nak";
        EXPECT_EQ(o.results[2]["answer"].toString().toStdString(), missing);
    }
}

} // namespace
} // namespace tavrel::test
