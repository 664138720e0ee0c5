#pragma once

namespace tavrel::emulator {

// How often the emulator looks at a COM port that gives it no event to wait
// on: every millisecond while bytes flow, then every 10 ms, and once the line
// has been quiet for a second every 50 ms, so an idle emulator costs next to
// nothing. The first byte after a rest waits at most 50 ms, far inside the
// 600 ms the console gives a one-byte answer; the rest of the command and
// everything after it are taken at the quick pace. A port that has shown it
// raises its "character received" event wakes the line by itself: the timer
// is then only a safety net and rests at kRestWithEventsMs.
struct ComPolling {
    static constexpr int kBusyMs = 1;
    static constexpr int kQuietMs = 10;
    static constexpr int kRestMs = 50;
    static constexpr int kBusyPolls = 50; // quick looks after the last byte
    static constexpr int kRestAfterMs = 1000;
    static constexpr int kRestWithEventsMs = 250;

    // The wait before the next look, after `quietPolls` looks that found
    // nothing, on a port whose event has (or has not yet) been seen.
    static constexpr int interval(int quietPolls, bool eventsCome = false)
    {
        if (quietPolls < kBusyPolls)
            return kBusyMs;
        const int quietMs = kBusyPolls * kBusyMs + (quietPolls - kBusyPolls) * kQuietMs;
        if (quietMs < kRestAfterMs)
            return kQuietMs;
        return eventsCome ? kRestWithEventsMs : kRestMs;
    }
};

} // namespace tavrel::emulator
