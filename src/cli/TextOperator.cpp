#include "TextOperator.h"

#include "StopSignal.h"
#include "TerminalText.h"

namespace tavrel {

TextOperator::TextOperator(std::FILE* out, std::FILE* err, bool progressToTerminal)
    : m_out(out), m_err(err), m_progressToTerminal(progressToTerminal)
{
}

std::string TextOperator::lines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string TextOperator::shown(const std::string& text) const
{
    return m_escapeControls ? escapeControls(lines(text)) : lines(text);
}

void TextOperator::setStatus(const std::string& text)
{
    m_status = text;
    m_touched = true;
}

void TextOperator::message(const std::string& text, const std::string& caption)
{
    std::fprintf(m_out, "[%s] %s\n", caption.empty() ? "message" : caption.c_str(),
                 shown(text).c_str());
    std::fflush(m_out);
}

void TextOperator::showText(const std::string& title, const std::string& text)
{
    std::string body = shown(text);
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    std::fprintf(m_out, "[viewer %s]\n%s[end viewer]\n", title.c_str(), body.c_str());
    std::fflush(m_out);
}

void TextOperator::showProgress(bool visible)
{
    if (!m_progressToTerminal || visible == m_progressShown)
        return;
    m_progressShown = visible;
    if (!visible)
        std::fputc('\n', m_err);
    else
        std::fputs("progress   0%", m_err);
    m_progressPosition = 0;
    std::fflush(m_err);
}

void TextOperator::setProgress(int position)
{
    if (!m_progressToTerminal || !m_progressShown || position == m_progressPosition)
        return; // the line changes only with its number
    m_progressPosition = position;
    std::fprintf(m_err, "\rprogress %3d%%", position);
    std::fflush(m_err);
}

void TextOperator::endCommand()
{
    if (m_progressShown)
        showProgress(false);
    if (!m_touched)
        return;
    std::fprintf(m_out, "%s\n", shown(m_status).c_str());
    std::fflush(m_out);
    m_touched = false;
}

void TextOperator::error(const std::string& text)
{
    std::fprintf(m_err, "%s\n", text.c_str());
    std::fflush(m_err);
}

void TextOperator::printLine(const std::string& text)
{
    std::fprintf(m_out, "%s\n", shown(text).c_str());
    std::fflush(m_out);
}

bool TextOperator::stopRequested()
{
    return stopsignal::received() != 0;
}

} // namespace tavrel
