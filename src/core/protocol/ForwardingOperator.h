#pragma once

#include "protocol/Operator.h"

namespace tavrel {

// Hands everything on to another operator; a part of a command that must
// show less (or keep the status to itself) overrides only that.
class ForwardingOperator : public Operator {
public:
    explicit ForwardingOperator(Operator& op) : m_op(op) {}
    void setStatus(const std::string& text) override { m_op.setStatus(text); }
    std::string status() const override { return m_op.status(); }
    void message(const std::string& text, const std::string& caption) override
    {
        m_op.message(text, caption);
    }
    void showText(const std::string& title, const std::string& text) override
    {
        m_op.showText(title, text);
    }
    void showProgress(bool visible) override { m_op.showProgress(visible); }
    void setProgress(int position) override { m_op.setProgress(position); }
    void showActivity(const std::string& text) override { m_op.showActivity(text); }
    bool stopRequested() override { return m_op.stopRequested(); }

protected:
    Operator& m_op;
};

} // namespace tavrel
