/*
 * Wraps another Port and forwards calls to it, adding the bytes that writes accept to the caller's
 * counter. The inner port is owned here, but the counter is held by reference and must outlive
 * this object.
 */
#pragma once

#include "serial/Port.h"

#include <memory>

namespace tavrel {

// A port that counts the bytes written through it, for the results' "sent".
class CountingPort : public Port {
public:
    CountingPort(std::unique_ptr<Port> inner, long long& written)
        : m_inner(std::move(inner)), m_written(written)
    {
    }

    [[nodiscard]] int write(const std::uint8_t* data, int n) override
    {
        const int done = m_inner->write(data, n);
        // Zero or a negative result adds nothing, and a short write adds what was taken: 3 of 10
        // bytes add 3.
        if (done > 0)
            m_written += done;
        return done;
    }
    int read(std::uint8_t* buf, int n) override { return m_inner->read(buf, n); }
    [[nodiscard]] bool drain() override { return m_inner->drain(); }
    void discardInput() override { m_inner->discardInput(); }
    bool disconnected() const override { return m_inner->disconnected(); }
    bool closedBeforeAnyByte() const override { return m_inner->closedBeforeAnyByte(); }
    std::vector<std::string> takeNotes() override { return m_inner->takeNotes(); }

private:
    std::unique_ptr<Port> m_inner;
    long long& m_written;
};

} // namespace tavrel
