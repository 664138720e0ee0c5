#pragma once

#include "Conversation.h"
#include "SdCard.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace tavrel::module {

// A whole file from the PC to the card: blocks of a count byte and that many
// data bytes, each answered 6, until a count of 0. The file grows under a
// temporary name and takes its own only when every announced byte came;
// otherwise the final answer is 15 and the card keeps what it had.
class FileReceiver : public Conversation {
public:
    FileReceiver(SdCard& card, std::string name, std::filesystem::path temporary,
                 std::uint32_t length);
    ~FileReceiver() override;
    FileReceiver(const FileReceiver&) = delete;
    FileReceiver& operator=(const FileReceiver&) = delete;

    bool ready() const { return m_file.is_open(); }
    Step take(std::uint8_t byte, Bytes& out) override;
    void abandon() override { discard(); }

private:
    Step finish(Bytes& out);
    Step blockDone(Bytes& out);
    void discard();

    SdCard& m_card;
    std::string m_name;
    std::filesystem::path m_temporary;
    std::ofstream m_file;
    std::uint64_t m_length;
    std::uint64_t m_received = 0;
    Bytes m_block;
    std::size_t m_blockSize = 0;
    bool m_inBlock = false;
    bool m_done = false;
};

} // namespace tavrel::module
