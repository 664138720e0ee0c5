/*
 * Directs each whole packet by its group, the second byte, and handles the auxiliary group and
 * program files itself; a group not named in the switch goes on to the card commands. A program
 * file is fed byte by byte to a packet loop that holds this same object and is marked as coming
 * from the card. That mark refuses transfers and further programs, so a program cannot start
 * itself again.
 */
#include "Commands.h"

#include "PacketLoop.h"

#include <algorithm>

namespace tavrel::module {

namespace {

// A program is a file of packets as the line would bring them; pictures make the longest.
constexpr std::uintmax_t kMaxProgramBytes = 4u * 1024 * 1024;

} // namespace

// The state and the card are kept by reference and shared with both command sets, so they must
// outlive this object.
Commands::Commands(DeviceState& state, SdCard& card, bool nakAll, std::int64_t printMs)
    : m_state(state), m_card(card), m_nakAll(nakAll), m_display(state),
      m_cardCommands(state, card, printMs)
{
}

std::string Commands::identity() const
{
    std::string card = "SD card: none\r\n";
    if (m_card.present())
        card = "SD card: ready, " + std::to_string(m_card.fileCount()) +
               (m_card.fileCount() == 1 ? " file\r\n" : " files\r\n");
    return "Corvane System Module\r\n"
           "Screen: 320 x 240 pixels\r\n"
           "Colours: 65536 (RGB 5-6-5)\r\n"
           "Firmware: emulator\r\n" +
           card;
}

std::unique_ptr<Conversation> Commands::execute(const Bytes& p, Bytes& out, Source source)
{
    // Tested before anything else, so in this mode a packet changes nothing.
    if (m_nakAll) {
        out.push_back(kNak);
        return nullptr;
    }
    switch (p[1]) {
    case 'G':
        // The identity text is built only when asked for, as it counts the card's files.
        return m_display.execute(p, out, p[2] == 'I' ? identity() : std::string());
    case 'D':
    case 'T':
        return m_display.execute(p, out, {});
    case 'A':
        auxiliary(p, out);
        return nullptr;
    }
    // Display and auxiliary packets have returned by now, so an auxiliary 'S' or a display 'F' is
    // not caught here.
    const bool talksToPc = p[2] == 'S' || p[2] == 'F' || p[2] == 'X';
    if (source == Source::Card && talksToPc) {
        out.push_back(kNak);
        return nullptr;
    }
    if (p[2] == 'X') {
        out.push_back(runProgram(textAt(p, 3)) ? kAck : kNak);
        return nullptr;
    }
    return m_cardCommands.execute(p, out);
}

void Commands::auxiliary(const Bytes& p, Bytes& out)
{
    switch (p[2]) {
    case 'T':
        m_state.toneFrequency = static_cast<int>(unsignedAt(p, 3));
        m_state.toneDuration = static_cast<int>(unsignedAt(p, 5));
        m_state.toneAttenuation = p[7];
        m_state.anyTone = true;
        break;
    case 'A': {
        if (p[3] > 3) {
            out.push_back(kNak);
            return;
        }
        const int value = m_state.adcNow(p[3]);
        // Low byte first: 1023 goes out as 255, 3. The status byte follows after the switch.
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(value & 255), static_cast<std::uint8_t>(value >> 8)});
        break;
    }
    case 'D':
        if (p[3] > 1) {
            out.push_back(kNak);
            return;
        }
        // An 8-bit converter: larger values give its full scale.
        m_state.dac[p[3]] = static_cast<int>(std::min(unsignedAt(p, 4), 255u));
        break;
    case 'S': {
        if (p[3] < 16 || p[3] > 23 || p[4] > 1) {
            out.push_back(kNak);
            return;
        }
        // Pin 16 is bit 0, so pin 18 gives 1 << 2 = 4. The range check above keeps the shift
        // within 0 to 7.
        const auto bit = static_cast<std::uint8_t>(1u << (p[3] - 16));
        m_state.pinDirections = static_cast<std::uint8_t>(p[4] ? m_state.pinDirections | bit
                                                               : m_state.pinDirections & ~bit);
        // The level is stored whichever direction was chosen; any value but 0 counts as high.
        m_state.outputLevels = static_cast<std::uint8_t>(p[5] ? m_state.outputLevels | bit
                                                              : m_state.outputLevels & ~bit);
        break;
    }
    case 'G':
        // Here the status comes before the value. It returns at once because reading the pins
        // changes nothing.
        out.insert(out.end(), {kAck, m_state.pinLevelsNow()});
        return;
    }
    // Refusals have returned earlier, so a kNak is not followed by a kAck.
    m_state.changed = true;
    out.push_back(kAck);
}

bool Commands::runProgram(const std::string& name)
{
    const auto program = m_card.readWhole(name, kMaxProgramBytes);
    if (!program)
        return false;
    // The program's own answers have nowhere to go: the PC waits for one status byte.
    PacketLoop loop(*this, Source::Card);
    Bytes discarded;
    for (const std::uint8_t byte : *program) {
        loop.take(byte, 0, discarded);
        // Emptied after each byte, so a long program does not pile up answers.
        discarded.clear();
    }
    // The file may end in the middle of a packet.
    loop.abandon();
    // Success means that the file was read and run through, not that its commands were accepted.
    return true;
}

} // namespace tavrel::module
