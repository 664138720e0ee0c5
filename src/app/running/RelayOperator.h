#pragma once

#include "protocol/Operator.h"

#include <functional>

class QObject;

namespace tavrel {

// The operator as a command running off the window's thread sees it: every
// call is carried out on the window's thread by `target` while the command
// waits for it, so a message box or the text viewer is modal and answered
// before the command goes on, and the status it reads is the one it wrote.
// Asking whether to stop needs no trip: the answer is kept for any thread.
class RelayOperator : public Operator {
public:
    // `context` lives on the window's thread (the main window).
    RelayOperator(Operator& target, QObject* context) : m_target(target), m_context(context) {}

    void setStatus(const std::string& text) override;
    std::string status() const override;
    void message(const std::string& text, const std::string& caption = {}) override;
    void showText(const std::string& title, const std::string& text) override;
    void showProgress(bool visible) override;
    void setProgress(int position) override;
    void showActivity(const std::string& text) override;
    bool stopRequested() override { return m_target.stopRequested(); }

private:
    // Runs `call` on the context's thread and returns when it has run.
    void onWindowThread(const std::function<void()>& call) const;

    Operator& m_target;
    QObject* m_context;
};

} // namespace tavrel
