#pragma once

#include "protocol/Operator.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrel::test {

// Records everything a command shows, in order, as one line an event:
// "message: TEXT", "message[CAPTION]: TEXT", "viewer[TITLE]: TEXT",
// "progress shown", "progress hidden", "progress N".
class RecordingOperator : public Operator {
public:
    void setStatus(const std::string& text) override { m_status = text; }
    std::string status() const override { return m_status; }
    void message(const std::string& text, const std::string& caption = {}) override
    {
        events.push_back(caption.empty() ? "message: " + text
                                         : "message[" + caption + "]: " + text);
        if (onMessage)
            onMessage();
    }
    void showText(const std::string& title, const std::string& text) override
    {
        events.push_back("viewer[" + title + "]: " + text);
    }
    void showProgress(bool visible) override
    {
        events.push_back(visible ? "progress shown" : "progress hidden");
    }
    void setProgress(int position) override
    {
        events.push_back("progress " + std::to_string(position));
    }

    std::vector<std::string> events;
    std::function<void()> onMessage; // runs while a message box would be open

private:
    std::string m_status;
};

} // namespace tavrel::test
