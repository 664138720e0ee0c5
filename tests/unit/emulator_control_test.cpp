// The requests of the emulator's control desk, on the module in software.

#include "ScratchFolder.h"
#include "control/ControlRequests.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using emulator::ControlAnswer;
using emulator::ControlRequests;

class ControlRequestsTest : public testing::Test {
protected:
    ControlRequestsTest() : m_module(module::ModuleConfig{m_card.path().string()}) {}

    ControlAnswer ask(const std::string& request)
    {
        // A new object for each request means that only the module and m_picture carry anything
        // over. The lambda reads m_picture when called, so a test can change the picture between
        // requests.
        ControlRequests requests(m_module, [this] { return m_picture; });
        return requests.answer(request);
    }

    // Must stand before m_module, whose constructor needs the folder's path. Members are destroyed
    // in reverse order, so the folder also outlives the module.
    ScratchFolder m_card{"tavrel-control-card-"};
    module::Module m_module;
    std::string m_picture = "\x89PNG pretend";
};

TEST_F(ControlRequestsTest, eachRequestIsAnsweredAndOnlyAGoodOneChangesTheModule)
{
    // Extra spaces are ignored, but upper case, hexadecimal and a missing value are refused. An
    // unknown request is quoted back with its escape character replaced by a question mark.
    const struct {
        const char* request;
        const char* answer;
        int adc1; // channel 1 afterwards (512 at power-on)
        // One bit per pin from 16 up: pin 23 is 1 << (23 - 16) = 0x80.
        int pins; // the pin levels afterwards
    } cases[] = {
        {"set adc 1 100", "ok", 100, 0},
        {"set adc 1 1023", "ok", 1023, 0},
        {"  set  adc 1 0 ", "ok", 0, 0},
        {"set pin 16 high", "ok", 512, 0x01},
        {"set pin 23 high", "ok", 512, 0x80},
        {"set adc 4 1", "error ADC channel '4': it must be 0 to 3", 512, 0},
        {"set adc 1 1024", "error ADC value '1024': it must be 0 to 1023", 512, 0},
        {"set adc 1 -1", "error ADC value '-1': it must be 0 to 1023", 512, 0},
        {"set adc 1 0x10", "error ADC value '0x10': it must be 0 to 1023", 512, 0},
        {"set pin 15 high", "error pin '15': it must be 16 to 23", 512, 0},
        {"set pin 16 on", "error pin level 'on': it must be low or high", 512, 0},
        {"set adc 1", "error unknown request 'set adc 1'", 512, 0},
        {"SET ADC 1 5", "error unknown request 'SET ADC 1 5'", 512, 0},
        {"", "error unknown request ''", 512, 0},
        {"hi\x1b[2J", "error unknown request 'hi?[2J'", 512, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Without the reset, the value set by an earlier row would still be there when a refused
        // request is expected to leave 512.
        m_module.reset();
        const ControlAnswer a = ask(c.request);
        EXPECT_EQ(a.line, c.answer);
        EXPECT_TRUE(a.data.empty());
        EXPECT_FALSE(a.stop);
        EXPECT_EQ(m_module.adc(1), c.adc1);
        EXPECT_EQ(m_module.pinLevels(), c.pins);
    }
}

TEST_F(ControlRequestsTest, screenshotAndStop)
{
    ControlAnswer a = ask("screenshot");
    // The line announces the size of data in bytes, here ok 12.
    EXPECT_EQ(a.line, "ok " + std::to_string(m_picture.size()));
    EXPECT_EQ(a.data, m_picture);
    m_picture.clear(); // the screen could not be encoded
    EXPECT_EQ(ask("screenshot").line, "error the screen could not be pictured");
    a = ask("stop");
    EXPECT_EQ(a.line, "ok");
    EXPECT_TRUE(a.stop);
}

TEST_F(ControlRequestsTest, showBringsTheWindowForwardOrSaysThereIsNone)
{
    EXPECT_EQ(ask("show").line, "ok headless");
    int shown = 0;
    // Built directly because ask() passes no function for the window. This one returns true, which
    // gives ok window, and counts its calls.
    ControlRequests windowed(
        m_module, [] { return std::string(); }, [&shown] { return ++shown > 0; });
    const ControlAnswer a = windowed.answer("show");
    EXPECT_EQ(a.line, "ok window");
    EXPECT_FALSE(a.stop);
    EXPECT_EQ(shown, 1);
}

TEST_F(ControlRequestsTest, anOutputPinIsRefusedAndAMovingInputKeepsMoving)
{
    // P18 an output driven low (Set Pin State: 126, 65, 83, 18, 1, 0).
    const std::uint8_t setOutput[] = {126, 65, 83, 18, 1, 0};
    m_module.feed(setOutput, sizeof setOutput, 0);
    // Bit 2 is pin 18. The refusal below proves nothing unless the pin is an output, so the test
    // stops here if it is not.
    ASSERT_EQ(m_module.pinDirections(), 0x04);
    EXPECT_EQ(ask("set pin 18 high").line,
              "error P18 is an output pin: the module drives it, only input pins can be set");
    EXPECT_EQ(m_module.pinLevels(), 0);

    // A wave on channel 2 moves around the value set; a toggling pin toggles
    // around the level set.
    m_module.setAdcWave(2, module::AdcWave{module::AdcWave::Shape::Sine, 100, 1000});
    m_module.setPinToggle(17, 500);
    ASSERT_EQ(ask("set adc 2 300").line, "ok");
    ASSERT_EQ(ask("set pin 17 high").line, "ok");
    // A quarter of the period of 1000 is the top of the sine, 300 + 100 = 400; three quarters is
    // the bottom, 300 - 100 = 200.
    EXPECT_EQ(m_module.adcAt(2, 250), 400);
    EXPECT_EQ(m_module.adcAt(2, 750), 200);
    EXPECT_EQ(m_module.adcWave(2).shape, module::AdcWave::Shape::Sine);
    EXPECT_EQ(m_module.pinToggle(17), 500);
}

} // namespace
} // namespace tavrel::test
