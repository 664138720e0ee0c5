// A test rig's script against the module emulator, read from --json alone:
// every line's result, the failing line named, against a sound module and a
// faulty one.

#include "EmulatorProcess.h"
#include "JsonLines.h"
#include "RunProgram.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

const char* const kRigScript = "\xEF\xBB\xBF# a rig's check of one module\n"
                               "set-background 0 0 255\n"
                               "clear-screen\n"
                               "set-foreground 255 255 255\n"
                               "set-pixel 5 5\n"
                               "expect-pixel 5 5 255 255 255 --tolerance 8\n"
                               "expect-pixel 6 6 0 0 255 --tolerance 8\n"
                               "read-pixel 5 5\n"
                               "adc 1\n"
                               "expect-adc 0 0 1023\n"
                               "get-pins\n"
                               "sd-open-write RIG.TXT\n"
                               "sd-write \"a \\\"b\\\"\\tc\"\n"
                               "sd-close\n"
                               "expect-file rig.txt 7\n"
                               "sd-dir\n"
                               "wait 10ms\n"
                               "expect-adc 0 2000 3000\n"
                               "print-text 0 0 \"done\"\n"
                               "device-info\n";

TEST(CliRigE2E, aScriptWithExpectationsIsReadFromJsonAloneAndNamesItsFailingLine)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    const ProgramResult r =
        runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--json", "--script", "-"}, kRigScript);
    // One failed expectation gives the whole run status 3, yet the script goes on: print-text and
    // device-info come after it and still report 0.
    EXPECT_EQ(r.exitStatus, 3) << r.err;
    const std::vector<QJsonObject> lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 20u) << r.out; // 19 commands and the summary
    const int adc0 = lines[8]["values"].toObject()["value"].toInt();
    EXPECT_EQ(r.err, "line 18: expected ADC channel 0 from 2000 to 3000, seen " +
                         std::to_string(adc0) + "\n");
    for (std::size_t i = 0; i < 19; ++i) {
        const QJsonObject& o = lines[i];
        SCOPED_TRACE(o["command"].toString().toStdString());
        EXPECT_EQ(o["line"].toInt(), static_cast<int>(i) + 2);
        EXPECT_EQ(o["exit"].toInt(), o["line"].toInt() == 18 ? 3 : 0);
    }
    EXPECT_EQ(lines[5]["values"].toObject()["b"].toInt() >= 247, true); // the background
    EXPECT_EQ(lines[7]["command"].toString(), "adc");
    EXPECT_TRUE(lines[7]["values"].toObject().contains("value"));
    EXPECT_TRUE(lines[9]["values"].toObject()["pins"].isObject());
    EXPECT_EQ(lines[18]["values"].toObject()["text"].isString(), true);
    EXPECT_EQ(lines[19]["summary"].toObject()["commands"].toInt(), 19);
    EXPECT_EQ(lines[19]["summary"].toObject()["failed"].toInt(), 1);
    EXPECT_EQ(lines[19]["summary"].toObject()["exit"].toInt(), 3);
}

TEST(CliRigE2E, aFaultyModuleGivesNoValuesAndEveryLineItsVerdict)
{
    const struct {
        const char* mode;
        // A null verdict skips the comparison for that mode; the exit status and the missing
        // values are still checked.
        const char* verdict; // of clear-screen
    } cases[] = {{"nak", "Command Error"}, {"garbage", nullptr}, {"silent", "No response!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EmulatorProcess emu(EmulatorProcess::Options().fault(c.mode).withoutPort());
        ASSERT_TRUE(emu.ready()) << emu.error();
        const ProgramResult r =
            runProgram(TAVREL_CLI, {"--port", emu.ptyPath(), "--json", "--script", "-"},
                       "clear-screen\nadc 1\nread-pixel 1 1\nget-pins\nexpect-adc 1 0 1023\n");
        EXPECT_EQ(r.exitStatus, 3) << r.err;
        const std::vector<QJsonObject> lines = jsonLines(r.out);
        ASSERT_EQ(lines.size(), 6u) << r.out;
        if (c.verdict) {
            EXPECT_EQ(lines[0]["verdict"].toString().toStdString(), c.verdict);
        }
        // This script has no leading comment, so object i is line i + 1. The last command,
        // expect-adc, would accept readings from 0 to 1023, so its failure comes from having no
        // reading and not from a value out of range.
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(lines[i]["values"].isNull()) << i;
            EXPECT_EQ(lines[i]["exit"].toInt(), 3) << i;
            EXPECT_NE(r.err.find("line " + std::to_string(i + 1) + ": "), std::string::npos);
        }
        EXPECT_EQ(lines[5]["summary"].toObject()["failed"].toInt(), 5);
    }
}

} // namespace
} // namespace tavrel::test
