/*
 * Pairs typed texts with the ranges their packet fields carry, then parses them in order and words
 * a refusal for the first one outside its range.
 */
#include "auxio/FieldLimits.h"

#include "protocol/Numbers.h"

namespace tavrel {

namespace {

constexpr std::int32_t kSixteenBits = 65535;
constexpr std::int32_t kEightBits = 255;

} // namespace

std::string limitRefusal(const std::vector<FieldLimit>& fields)
{
    for (const FieldLimit& field : fields) {
        // The parsed number is compared and quoted, not the typed text.
        const std::int32_t value = textToLong(field.text);
        // Both ends are allowed: a DAC value of 255 passes, while 256 and -1 are refused.
        if (value < field.lo || value > field.hi)
            return "The " + std::string(field.name) + " " + std::to_string(value) +
                   " cannot be sent: it must be " + std::to_string(field.lo) + " to " +
                   std::to_string(field.hi) + ".";
    }
    return {};
}

std::vector<FieldLimit> toneLimits(const std::string& frequency, const std::string& duration,
                                   const std::string& attenuation)
{
    return {{"frequency", frequency, 0, kSixteenBits},
            {"duration", duration, 0, kSixteenBits},
            {"attenuation", attenuation, 0, kEightBits}};
}

std::vector<FieldLimit> dacLimits(const std::string& value)
{
    return {{"DAC value", value, 0, kEightBits}};
}

} // namespace tavrel
