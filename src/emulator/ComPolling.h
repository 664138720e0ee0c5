#pragma once

namespace tavrel::emulator {

// How often the emulator looks at a COM port that gives it no event to wait
// on: every millisecond while bytes flow, then every 10 ms, and once the line
// has been quiet for a second every 50 ms, so an idle emulator costs next to
// nothing. The first byte after a rest waits at most 50 ms, far inside the
// 600 ms the console gives a one-byte answer; the rest of the command and
// everything after it are taken at the quick pace.
struct ComPolling {
    static constexpr int kBusyMs = 1;
    static constexpr int kQuietMs = 10;
    static constexpr int kRestMs = 50;
    static constexpr int kBusyPolls = 50; // quick looks after the last byte
    static constexpr int kRestAfterMs = 1000;

    // The wait before the next look, after `quietPolls` looks that found nothing.
    static constexpr int interval(int quietPolls)
    {
        if (quietPolls < kBusyPolls)
            return kBusyMs;
        const int quietMs = kBusyPolls * kBusyMs + (quietPolls - kBusyPolls) * kQuietMs;
        return quietMs < kRestAfterMs ? kQuietMs : kRestMs;
    }
};

} // namespace tavrel::emulator
