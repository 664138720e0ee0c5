/*
 * Samples channels and pins for a set count or time and records the samples as CSV rows, JSON
 * lines or both. runMonitor parses the options first, then opens the output and writes the header,
 * and only then starts the sampler, which calls back to ask whether to stop and to deliver a
 * sample. The flag written gathers write errors from the header to the final close. The outcome
 * depends on how the sampler ended, on failed reads and on that flag.
 */
#include "MonitorCli.h"

#include "files/LocalFile.h"
#include "monitor/Duration.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorSampler.h"

#include <cstdio>
#include <optional>

namespace tavrel {

namespace {

using Args = std::vector<std::string>;

constexpr std::int64_t kShortestIntervalMs = 10;
constexpr std::int64_t kLongestIntervalMs = 10000;

struct MonitorArgs {
    MonitorChoice choice;
    MonitorLimit limit;
    std::string csv; // empty: standard output
};

// "0,1,3": channels 0 to 3, each once, kept in ascending order.
bool parseChannels(const std::string& text, std::vector<int>& channels)
{
    // One flag a channel removes repeats and order: 3,1,1 sets flags 1 and 3 and yields 1, 3.
    std::array<bool, 4> chosen{};
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        // Without a further comma the length comes out huge and substr cuts it at the end of the
        // text. An empty item, as in 0,,1 or after a last comma, fails the size test.
        const std::string item = text.substr(from, comma - from);
        if (item.size() != 1 || item[0] < '0' || item[0] > '3')
            return false;
        chosen[static_cast<std::size_t>(item[0] - '0')] = true;
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    channels.clear();
    for (int c = 0; c < 4; ++c) {
        if (chosen[static_cast<std::size_t>(c)])
            channels.push_back(c);
    }
    return true;
}

bool parseCount(const std::string& text, std::uint64_t& count)
{
    // Nine digits at most keep stoull from overflowing, and the digit test refuses signs and
    // spaces, so stoull cannot throw here. A text such as 000 gets through to the last line and is
    // refused there.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::stoull(text);
    return count > 0;
}

// The value of one option; an error text when it is wrong, else empty.
std::string takeOption(const std::string& name, const std::string& value, MonitorArgs& m,
                       bool& adcGiven)
{
    if (name == "--adc") {
        adcGiven = true;
        return parseChannels(value, m.choice.channels)
                   ? ""
                   : "monitor --adc takes channels 0 to 3, such as 0,1,2,3, not '" + value + "'";
    }
    if (name == "--interval") {
        const auto ms = parseDurationMs(value);
        const bool ok =
            ms && (*ms == 0 || (*ms >= kShortestIntervalMs && *ms <= kLongestIntervalMs));
        m.choice.intervalMs = ms.value_or(0);
        return ok ? ""
                  : "monitor --interval takes 0 (as fast as the line allows) or 10ms to 10s, not "
                    "'" +
                        value + "'";
    }
    if (name == "--count")
        return parseCount(value, m.limit.count)
                   ? ""
                   : "monitor --count takes a whole number from 1, not '" + value + "'";
    if (name == "--seconds") {
        const auto ms = parseDurationMs(value + "s");
        m.limit.durationMs = ms.value_or(0);
        return ms && *ms > 0 ? ""
                             : "monitor --seconds takes a number of seconds, such as 10 or 2.5, "
                               "not '" +
                                   value + "'";
    }
    // Any name not matched above ends up here, so a new option added to the list in
    // parseMonitorArgs needs its own branch before this line.
    m.csv = value; // --csv
    return value.empty() ? "monitor --csv needs a file name" : "";
}

// The options, or an error text in `error`.
std::optional<MonitorArgs> parseMonitorArgs(const Args& args, std::string& error)
{
    MonitorArgs m;
    bool adcGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pins") {
            m.choice.pins = true;
            continue;
        }
        // The name is checked before the value, so an unknown option at the end is reported as
        // unknown and not as lacking a value.
        if (a != "--adc" && a != "--interval" && a != "--count" && a != "--seconds" &&
            a != "--csv") {
            error = a.rfind("--", 0) == 0 ? "unknown option " + a
                                          : "monitor takes options only, not " + a;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = "monitor " + a + " needs a value";
            return std::nullopt;
        }
        // The next word is the value whatever it looks like: --csv --pins names a file called
        // --pins.
        error = takeOption(a, args[++i], m, adcGiven);
        if (!error.empty())
            return std::nullopt;
    }
    if (!adcGiven && !m.choice.pins)
        m.choice.channels = {0, 1, 2, 3};
    // Zero stands for not given, which works because takeOption refuses a zero count or time.
    // Equal sides mean that both limits or neither were given.
    if ((m.limit.count != 0) == (m.limit.durationMs != 0)) {
        error = "monitor needs one of --count N or --seconds S";
        return std::nullopt;
    }
    return m;
}

// One sample as a JSON object, for --json: {"sample":{"n":1,"time":...,
// "seconds":0.125,"adc":{"0":512},"pins":{"16":1,...}}}, null for a failed read.
std::string sampleJson(const MonitorChoice& choice, const MonitorSample& s, std::uint64_t n,
                       std::int64_t startWallMs)
{
    // Adding 1000 and dropping the first digit keeps the leading zeros of the milliseconds: 2005
    // ms gives 2, then 1005 cut to 005, so 2.005.
    std::string json = "{\"sample\":{\"n\":" + std::to_string(n) + ",\"time\":\"" +
                       isoTimeUtc(startWallMs + s.elapsedMs) +
                       "\",\"seconds\":" + std::to_string(s.elapsedMs / 1000) + "." +
                       std::to_string(1000 + s.elapsedMs % 1000).substr(1);
    if (!choice.channels.empty()) {
        json += ",\"adc\":{";
        for (const int channel : choice.channels) {
            const auto& value = s.adc[static_cast<std::size_t>(channel)];
            json += (json.back() == '{' ? "\"" : ",\"") + std::to_string(channel) +
                    "\":" + (value ? std::to_string(*value) : "null");
        }
        json += "}";
    }
    if (choice.pins) {
        json += ",\"pins\":";
        if (!s.pins)
            json += "null";
        // Bit 0 is written under the name 16 and bit 7 under 23. The s.pins test in the condition
        // skips the loop after a null.
        for (int bit = 0; s.pins && bit < 8; ++bit)
            json += std::string(bit == 0 ? "{\"" : ",\"") + std::to_string(16 + bit) +
                    "\":" + (((*s.pins >> bit) & 1) != 0 ? "1" : "0");
        json += s.pins ? "}" : "";
    }
    return json + "}}";
}

CommandResult runMonitor(const Args& args, CliEnv& env)
{
    std::string error;
    const std::optional<MonitorArgs> m = parseMonitorArgs(args, error);
    if (!m)
        return argumentError(env, error);
    FileHandle file;
    if (!m->csv.empty()) {
        file = openLocal(localPath(m->csv), "wb");
        if (!file)
            return argumentError(env, "cannot write " + m->csv);
    }
    // Under --json standard output carries one object a sample; the CSV
    // goes only to the file named.
    const bool json = env.op.recordOnly();
    std::FILE* out = file ? file.get() : json ? nullptr : stdout;
    bool written = !out || std::fputs(monitorCsvHeader(m->choice).c_str(), out) >= 0;

    MonitorSampler sampler(env.ctx, m->choice);
    const std::int64_t startWallMs = wallClockMs();
    // A line closed at the far end is said by the runner, once, after the command.
    const MonitorEnd end = sampler.run(
        m->limit, [&env] { return env.op.stopRequested(); },
        [&](const MonitorSample& s) {
            if (json)
                env.op.printLine(sampleJson(m->choice, s, sampler.samples(), startWallMs));
            if (!out)
                return;
            // Whole rows only, each out at once: a stop leaves a complete file.
            written =
                std::fputs(monitorCsvRow(m->choice, s, startWallMs).c_str(), out) >= 0 && written;
            std::fflush(out);
        });
    // Flush and close stand left of the && so that they run even after a failed write, and an
    // earlier failure still counts.
    written = (!out || std::fflush(out) == 0) && written;
    // release gives up the handle, so the file is closed once, here, where the result of fclose
    // can show a late write error.
    if (file)
        written = std::fclose(file.release()) == 0 && written;

    std::string counts = monitorCountsText(sampler.samples(), sampler.failedReads());
    if (!written)
        counts += " The record could not be written" + (m->csv.empty() ? "." : ": " + m->csv + ".");
    // Standard output carries the record itself when no file is named.
    if (m->csv.empty() && !json)
        env.op.error(counts);
    else
        env.op.setStatus(counts);
    // Tested before clean, so a stopped run answers Stopped even with failed reads or a failed
    // write.
    if (end == MonitorEnd::Stopped)
        return Outcome::Stopped;
    const bool clean = end == MonitorEnd::Done && sampler.failedReads() == 0 && written;
    return clean ? Outcome::Done : Outcome::Failed;
}

} // namespace

void addMonitorCommand(std::vector<CliCommand>& commands)
{
    // This usage text repeats by hand what parseMonitorArgs accepts, so the two change together.
    CliCommand monitor{
        "monitor", "[--adc LIST] [--pins] [--interval T] (--count N | --seconds S) [--csv FILE]",
        true, runMonitor};
    monitor.readsOptions = true;
    commands.push_back(std::move(monitor));
}

} // namespace tavrel
