#pragma once

#include "Conversation.h"
#include "DeviceState.h"

#include <memory>
#include <string>

namespace tavrel::module {

// The screen's commands: colours, pixels, shapes, text, the identity and
// the picture stream (groups 'G', 'D' and 'T').
class DisplayCommands {
public:
    explicit DisplayCommands(DeviceState& state) : m_state(state) {}

    // One whole packet; answers go to out. A picture returns the stream that reads its pixels.
    std::unique_ptr<Conversation> execute(const Bytes& packet, Bytes& out,
                                          const std::string& identity);
    // Lines of text from (x, y) in the small font, CR back to x, LF one line down.
    void print(const std::string& text, int x, int y, int fontIndex, bool transparent);

private:
    void general(const Bytes& p, Bytes& out, const std::string& identity);
    void draw(const Bytes& p, Bytes& out);
    std::unique_ptr<Conversation> image(const Bytes& p, Bytes& out);
    void text(const Bytes& p, Bytes& out);

    DeviceState& m_state;
};

} // namespace tavrel::module
