#pragma once

#include "Conversation.h"

#include <filesystem>
#include <fstream>

namespace tavrel::module {

// A whole card file to the PC: 6 and the length (four bytes, low first) with
// the first block, then one block of min(remaining, 200) bytes after each 6
// from the PC, and a final 6 after the last block has been acknowledged.
// Any other byte from the PC ends the transfer and is taken as a new start.
class FileSender : public Conversation {
public:
    static constexpr std::size_t kBlock = 200;

    explicit FileSender(const std::filesystem::path& path);

    // False when the file cannot be read or is too long for the length field.
    bool ready() const { return m_ready; }
    void start(Bytes& out);
    Step take(std::uint8_t byte, Bytes& out) override;

private:
    bool sendBlock(Bytes& out);

    std::ifstream m_file;
    std::uint64_t m_remaining = 0;
    bool m_ready = false;
    bool m_lastBlockSent = false;
};

} // namespace tavrel::module
