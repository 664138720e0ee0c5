/*
 * Tells how much of a packet has arrived by looking only at its bytes so far. Group and operation
 * are looked up in a table that gives a total length, or a mark for layouts whose end depends on a
 * count byte or a terminating 0. Nothing is kept between calls, so every call judges the packet
 * afresh from its first byte.
 */
#include "PacketShape.h"

#include <algorithm>

namespace tavrel::module {

namespace {

// Both marks lie below 3, the shortest length in the table, so neither can be mistaken for a real
// one.
constexpr std::size_t kUnknown = 0;
// A length that depends on the bytes themselves.
constexpr std::size_t kVariable = 1;

std::size_t fixedLength(std::uint8_t group, std::uint8_t op)
{
    struct Op {
        std::uint8_t group;
        std::uint8_t op;
        std::size_t length;
    };
    // Lengths count the start byte, group and operation too, so 3 means an operation without
    // arguments. Case matters: 'W' and 'w' are separate operations.
    static constexpr Op kOps[] = {
        {'G', 'E', 3},         {'G', 'B', 6},         {'G', 'F', 6},         {'G', 'R', 7},
        {'G', 'I', 4},         {'D', 'S', 7},         {'D', 'L', 11},        {'D', 'T', 16},
        {'D', 'C', 10},        {'D', 'R', 12},        {'D', 'P', kVariable}, {'D', 'I', 12},
        {'T', 'C', 9},         {'T', 'S', kVariable}, {'S', 'D', 3},         {'S', 'W', kVariable},
        {'S', 'R', kVariable}, {'S', 'w', kVariable}, {'S', 'r', 4},         {'S', 'C', 3},
        {'S', 'E', kVariable}, {'S', 'B', kVariable}, {'S', 'X', kVariable}, {'S', 'P', kVariable},
        {'S', 'S', kVariable}, {'S', 'F', kVariable}, {'A', 'T', 8},         {'A', 'A', 4},
        {'A', 'D', 6},         {'A', 'S', 6},         {'A', 'G', 3},
    };
    const auto* found = std::find_if(std::begin(kOps), std::end(kOps),
                                     [&](const Op& o) { return o.group == group && o.op == op; });
    return found == std::end(kOps) ? kUnknown : found->length;
}

bool knownGroup(std::uint8_t group)
{
    return group == 'G' || group == 'D' || group == 'T' || group == 'S' || group == 'A';
}

// Surplus bytes also give Complete, so the packet is exact only when the shape is asked for after
// every byte.
Shape whenLength(std::size_t have, std::size_t want)
{
    return have < want ? Shape::NeedMore : Shape::Complete;
}

// A 0-terminated name or text starting at from, then extra more bytes.
Shape whenTerminated(const std::vector<std::uint8_t>& p, std::size_t from, std::size_t extra)
{
    if (p.size() <= from)
        return Shape::NeedMore;
    const auto zero = std::find(p.begin() + static_cast<std::ptrdiff_t>(from), p.end(), 0);
    if (zero == p.end())
        return Shape::NeedMore;
    // With from 3 and extra 4, a two-letter name has its 0 at index 5, so the packet is whole at 5
    // + 1 + 4 = 10 bytes.
    return whenLength(p.size(), static_cast<std::size_t>(zero - p.begin()) + 1 + extra);
}

Shape variableShape(const std::vector<std::uint8_t>& p)
{
    const std::uint8_t group = p[1];
    const std::uint8_t op = p[2];
    // Three vertices need 4 + 12 = 16 bytes; a count of 0 completes the packet at the count byte
    // itself.
    if (group == 'D') // polyline: vertex count, then four bytes a vertex
        return p.size() < 4 ? Shape::NeedMore : whenLength(p.size(), 4 + 4 * std::size_t{p[3]});
    if (group == 'T') // flags, x, y, then the text and its 0
        return whenTerminated(p, 8, 0);
    switch (op) {
    case 'w':
        return p.size() < 4 ? Shape::NeedMore : whenLength(p.size(), 4 + std::size_t{p[3]});
    case 'B':
        return whenTerminated(p, 7, 0);
    case 'S':
        return whenTerminated(p, 3, 4);
    default:
        return whenTerminated(p, 3, 0);
    }
}

} // namespace

Shape packetShape(const std::vector<std::uint8_t>& packet)
{
    // Tested first, so a text whose 0 never comes cannot keep asking for more.
    if (packet.size() > kMaxPacketBytes)
        return Shape::TooLong;
    if (packet.size() < 2)
        return Shape::NeedMore;
    // The group is judged as soon as it is there, so an unknown one is reported without waiting
    // for an operation byte.
    if (!knownGroup(packet[1]))
        return Shape::Unknown;
    if (packet.size() < 3)
        return Shape::NeedMore;
    const std::size_t length = fixedLength(packet[1], packet[2]);
    if (length == kUnknown)
        return Shape::Unknown;
    if (length == kVariable)
        return variableShape(packet);
    return whenLength(packet.size(), length);
}

} // namespace tavrel::module
