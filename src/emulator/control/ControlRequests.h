#pragma once

#include "Module.h"

#include <functional>
#include <string>
#include <string_view>

namespace tavrel::emulator {

// What the control desk answers one request line: the answer line (without
// its line end), the bytes that follow it (a screenshot's PNG), and whether
// the emulator ends once the answer is out.
struct ControlAnswer {
    std::string line;
    std::string data;
    bool stop = false;
};

// The requests of a control client, done on the module as the window would
// do them (the inputs the world around the module sets), never through the
// module's byte stream:
//   "set adc CH VALUE"      CH 0..3, VALUE 0..1023: the channel's fixed value
//                           (a wave on that channel moves around the new value)
//   "set pin PIN low|high"  PIN 16..23, an input pin: its level
//   "screenshot"            "ok N", then N bytes of PNG
//   "stop"                  "ok", then the emulator ends
//   "show"                  "ok window" with the window brought forward, or
//                           "ok headless" when the emulator has none
// Anything else is answered "error TEXT" and changes nothing.
class ControlRequests {
public:
    using Picture = std::function<std::string()>; // the screen as PNG bytes
    // Brings the emulator's window forward; false when it runs without one.
    using ShowWindow = std::function<bool()>;

    ControlRequests(module::Module& module, Picture picture, ShowWindow showWindow = {})
        : m_module(module), m_picture(std::move(picture)), m_showWindow(std::move(showWindow))
    {
    }

    ControlAnswer answer(std::string_view request);

private:
    ControlAnswer setAdc(std::string_view channel, std::string_view value);
    ControlAnswer setPin(std::string_view pin, std::string_view level);

    module::Module& m_module;
    Picture m_picture;
    ShowWindow m_showWindow;
};

} // namespace tavrel::emulator
