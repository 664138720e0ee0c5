/*
 * Formats monitor samples as CSV text and supplies the UTC time stamps for them. Header and row
 * walk the same MonitorChoice in the same order, so both must be given the same choice for the
 * columns to line up. A row's time is the start's wall clock plus the sample's elapsed time, so
 * setting the system clock during a run does not make the rows jump.
 */
#include "monitor/MonitorCsv.h"

#include <chrono>
#include <cstdio>

namespace tavrel {

std::string monitorCsvHeader(const MonitorChoice& choice)
{
    std::string line = "time,seconds";
    for (const int channel : choice.channels)
        line += ",adc" + std::to_string(channel);
    if (choice.pins) {
        for (int pin = 16; pin <= 23; ++pin)
            line += ",p" + std::to_string(pin);
    }
    return line + "\n";
}

std::string monitorCsvRow(const MonitorChoice& choice, const MonitorSample& sample,
                          std::int64_t startWallMs)
{
    char seconds[32];
    // Whole seconds, then the remainder padded to three digits: 5 ms gives "0.005", 1234 ms gives
    // "1.234".
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld",
                  static_cast<long long>(sample.elapsedMs / 1000),
                  static_cast<long long>(sample.elapsedMs % 1000));
    std::string line = isoTimeUtc(startWallMs + sample.elapsedMs) + "," + seconds;
    for (const int channel : choice.channels) {
        line += ",";
        // The channel must be 0 to 3, the slots adc has.
        const auto& value = sample.adc[static_cast<std::size_t>(channel)];
        if (value)
            line += std::to_string(*value);
    }
    if (choice.pins) {
        // Bit 0 goes under p16: a pins value of 5 gives 1,0,1,0,0,0,0,0. Commas are written even
        // for a failed read, which keeps the column count.
        for (int bit = 0; bit < 8; ++bit) {
            line += ",";
            if (sample.pins)
                line += ((*sample.pins >> bit) & 1) != 0 ? "1" : "0";
        }
    }
    return line + "\n";
}

std::string isoTimeUtc(std::int64_t msSinceEpoch)
{
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{msSinceEpoch}};
    // floor rounds towards the past, so the time of day stays non-negative before 1970 as well.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> hms{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
                  static_cast<int>(hms.subseconds().count()));
    return text;
}

std::int64_t wallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace tavrel
