/*
 * Carries out the card commands: the packet's third byte chooses the operation and its arguments
 * follow. Most operations finish at once and leave a status byte in `out`; a whole-file transfer
 * that can begin returns the object that carries it on. Bitmaps are drawn into the shared screen,
 * while a screen print is only started here and goes on as time advances. The packet is indexed
 * directly, so it must be whole.
 */
#include "CardCommands.h"

#include "FileReceiver.h"
#include "FileSender.h"
#include "ScreenBmp.h"
#include "image/Bmp.h"

#include <algorithm>

namespace tavrel::module {

namespace {

// Far more than any bitmap of the screen's size; keeps a stray file from filling memory.
constexpr std::uintmax_t kMaxBitmapBytes = 16u * 1024 * 1024;

std::uint8_t verdict(bool ok)
{
    return ok ? kAck : kNak;
}

} // namespace

std::unique_ptr<Conversation> CardCommands::execute(const Bytes& p, Bytes& out)
{
    switch (p[2]) {
    case 'D':
        // The listing is closed by a zero byte and has no status byte.
        appendText(out, m_card.listing());
        out.push_back(0);
        return nullptr;
    case 'W':
        out.push_back(verdict(m_card.openForWrite(textAt(p, 3))));
        return nullptr;
    case 'R':
        out.push_back(verdict(m_card.openForRead(textAt(p, 3))));
        return nullptr;
    case 'w':
        // Byte 3 is the count and the data starts at byte 4, so one packet writes 255 bytes at
        // most.
        out.push_back(verdict(m_card.write(p.data() + 4, p[3])));
        return nullptr;
    case 'r':
        readData(p[3], out);
        return nullptr;
    case 'C':
        out.push_back(verdict(m_card.close()));
        return nullptr;
    case 'E':
        out.push_back(verdict(m_card.erase(textAt(p, 3))));
        return nullptr;
    case 'B':
        out.push_back(verdict(showBitmap(p)));
        return nullptr;
    case 'P':
        out.push_back(verdict(printScreen(textAt(p, 3))));
        return nullptr;
    case 'S':
        return receive(p, out);
    case 'F':
        return send(textAt(p, 3), out);
    }
    out.push_back(kNak);
    return nullptr;
}

void CardCommands::readData(std::size_t count, Bytes& out)
{
    const auto data = m_card.read(count);
    if (!data) {
        // Keeps the shape of a good answer, count, data, status, so the reader finds the status
        // after zero data bytes.
        out.insert(out.end(), {0, kNak});
        return;
    }
    out.push_back(static_cast<std::uint8_t>(data->size()));
    out.insert(out.end(), data->begin(), data->end());
    out.push_back(kAck);
}

bool CardCommands::showBitmap(const Bytes& p)
{
    // The name starts at byte 7, behind two 16-bit positions at bytes 3 and 5.
    const auto bytes = m_card.readWhole(textAt(p, 7), kMaxBitmapBytes);
    // The module shows 16- and 24-bit bitmaps only; the depth sits at offset 28.
    if (!bytes || bytes->size() < 30)
        return false;
    const int depth = (*bytes)[28] | ((*bytes)[29] << 8);
    if (depth != 16 && depth != 24)
        return false;
    const auto picture = decodeBmp(*bytes);
    if (!picture || picture->empty())
        return false;
    // Signed, so a picture may begin left of the screen or above it.
    const int left = signedAt(p, 3);
    const int top = signedAt(p, 5);
    // Clips to the part on the screen: with left = -5 the columns start at 5, which lands on
    // screen column 0. A picture wholly outside leaves the ranges empty; nothing is drawn, and the
    // command still succeeds.
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min(picture->height(), Framebuffer::kHeight - top);
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min(picture->width(), Framebuffer::kWidth - left);
    for (int y = firstRow; y < lastRow; ++y) {
        for (int x = firstColumn; x < lastColumn; ++x) {
            const Rgb c = picture->pixel(x, y);
            m_state.screen.setPixel(left + x, top + y,
                                    Framebuffer::pack565(c.red, c.green, c.blue));
        }
    }
    m_state.changed = true;
    return true;
}

bool CardCommands::printScreen(const std::string& name)
{
    // Checked before the buffer is filled, so a refused print leaves the bytes of the one under
    // way alone.
    if (m_print.busy())
        return false;
    screenBmp(m_state.screen, m_printBuffer);
    return m_print.start(m_card, name, m_printBuffer, m_state.nowMs);
}

std::unique_ptr<Conversation> CardCommands::receive(const Bytes& p, Bytes& out)
{
    const std::string name = textAt(p, 3);
    // Skips the name and the byte that ends it: for "a.txt" this is 3 + 5 + 1 = 9, so the length
    // is in bytes 9 to 12.
    const std::size_t at = 3 + name.size() + 1;
    // Low byte first: 0, 1, 0, 0 means 256. The top byte is widened before its shift, as a value
    // of 128 or more would reach an int's sign bit.
    const auto length = static_cast<std::uint32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) |
                                                   (static_cast<std::uint32_t>(p[at + 3]) << 24));
    const auto temporary = m_card.temporaryFor(name);
    if (!temporary) {
        out.push_back(kNak);
        return nullptr;
    }
    auto receiver = std::make_unique<FileReceiver>(m_card, name, *temporary, length);
    if (!receiver->ready()) {
        out.push_back(kNak);
        return nullptr;
    }
    // The go-ahead is given only once the receiver is ready; the refusals above leave no
    // conversation behind.
    out.push_back(kAck);
    return receiver;
}

std::unique_ptr<Conversation> CardCommands::send(const std::string& name, Bytes& out)
{
    const auto path = m_card.find(name);
    if (!path) {
        out.push_back(kNak);
        return nullptr;
    }
    auto sender = std::make_unique<FileSender>(*path);
    if (!sender->ready()) {
        out.push_back(kNak);
        return nullptr;
    }
    // No status byte is added here on success: start() is given `out` and opens the transfer
    // itself.
    sender->start(out);
    return sender;
}

} // namespace tavrel::module
