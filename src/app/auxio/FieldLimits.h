#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// A number typed for a packet field of fixed width, and what the field carries.
struct FieldLimit {
    const char* name; // "frequency"
    std::string text; // as typed; read as the command reads it
    std::int32_t lo;
    std::int32_t hi;
};

// Empty when every value fits its field (a value that fits is sent as it is,
// unchecked); else, for the first that does not, what the operator is told:
// "The frequency 70000 cannot be sent: it must be 0 to 65535." A value that
// does not fit would go out wrapped and the module would do something else.
std::string limitRefusal(const std::vector<FieldLimit>& fields);

// The fields of Play Tone and Set DAC, as their packets carry them: the
// frequency and the duration sixteen bits, the attenuation eight; the DAC
// takes eight bits of its value.
std::vector<FieldLimit> toneLimits(const std::string& frequency, const std::string& duration,
                                   const std::string& attenuation);
std::vector<FieldLimit> dacLimits(const std::string& value);

} // namespace tavrel
