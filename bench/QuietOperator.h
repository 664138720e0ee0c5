#pragma once

#include "protocol/Operator.h"

#include <string>

namespace tavrel::bench {

// An operator nobody watches: it keeps the status line (what a timing reads
// back to tell how a command ended) and lets every other report pass.
class QuietOperator : public Operator {
public:
    void setStatus(const std::string& text) override { m_status = text; }
    std::string status() const override { return m_status; }
    void message(const std::string&, const std::string&) override {}
    void showText(const std::string&, const std::string&) override {}
    void showProgress(bool) override {}
    void setProgress(int) override {}

private:
    std::string m_status;
};

} // namespace tavrel::bench
