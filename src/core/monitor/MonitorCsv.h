#pragma once

#include "monitor/MonitorSampler.h"

#include <cstdint>
#include <string>

namespace tavrel {

// The monitor's record: a header line "time,seconds,adc0,...,p16,...,p23"
// with only the chosen columns, then one row a sample: the time in ISO 8601
// (UTC, milliseconds), the seconds since the start with three decimals, each
// value, an empty field for a failed read. Lines end with "\n".
std::string monitorCsvHeader(const MonitorChoice& choice);
std::string monitorCsvRow(const MonitorChoice& choice, const MonitorSample& sample,
                          std::int64_t startWallMs);

// "2026-12-14T18:59:01.123Z" for milliseconds since 1970 (UTC).
std::string isoTimeUtc(std::int64_t msSinceEpoch);
// The wall clock now, milliseconds since 1970.
std::int64_t wallClockMs();

} // namespace tavrel
