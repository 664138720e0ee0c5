/*
 * Runs commands one at a time on one port for a host program, keeping the runner between them and
 * turning the operator's error file into reply texts. The mutex covers running, closing and the
 * open check, while a stop goes round it through the operator's flags. No runner means the port is
 * closed or never opened.
 */
#include "ModuleSession.h"

#include "link/SerialLink.h"

namespace tavrel {

bool HostedOperator::stopRequested()
{
    // Once seen, the host's stop is kept: the asker may forget it in telling of it, as the Python
    // one does.
    if (!m_stopped && m_stopAsked && m_stopAsked())
        m_stopped = true;
    return m_stopped || m_stopRequest || TextOperator::stopRequested();
}

bool HostedOperator::takeStop()
{
    // Only the host's own stop is reported; one from requestStop ends the command but leaves the
    // reply's stopped false.
    const bool stopped = m_stopped;
    m_stopped = false;
    m_stopRequest = false;
    return stopped;
}

ModuleSession::ModuleSession(const std::vector<std::string>& options,
                             std::function<bool()> stopAsked)
    : m_out(std::tmpfile()), m_err(std::tmpfile()), m_op(m_out, m_err, std::move(stopAsked))
{
    if (!m_out || !m_err) {
        m_opened = {1, {}, "no temporary file could be made for the command's texts"};
        return;
    }
    m_runner = std::make_unique<CliRunner>(headlessOpener({}), m_clock, m_op);
    m_runner->setOpenerWithOptions(headlessOpener);
    m_opened.exit = m_runner->openSession(options);
    m_opened.json = m_runner->lastResult();
    m_opened.errors = drain(m_err);
    drain(m_out);
    if (m_opened.exit != 0)
        m_runner.reset();
}

ModuleSession::~ModuleSession()
{
    // The runner goes while the files its operator writes to are still open.
    close();
    if (m_out)
        std::fclose(m_out);
    if (m_err)
        std::fclose(m_err);
}

std::string ModuleSession::drain(std::FILE* file)
{
    std::fflush(file);
    // The file is never truncated, so the position is what counts: 12 bytes written over an
    // earlier 40 give a text of 12.
    const long end = std::ftell(file);
    std::string text(end > 0 ? static_cast<std::size_t>(end) : 0, '\0');
    std::rewind(file);
    if (!text.empty())
        text.resize(std::fread(text.data(), 1, text.size(), file));
    std::rewind(file); // the next command's texts overwrite these
    return text;
}

SessionReply ModuleSession::run(const std::vector<std::string>& words)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_runner)
        return {1, {}, "the module's port is closed"};
    SessionReply reply;
    m_op.takeStop(); // a stop asked between commands is for none of them
    reply.exit = m_runner->runSessionCommand(words);
    reply.json = m_runner->lastResult();
    reply.errors = drain(m_err);
    drain(m_out);
    reply.stopped = m_op.takeStop();
    return reply;
}

void ModuleSession::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_runner.reset(); // closes the port as Close Port does
}

bool ModuleSession::isOpen() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_runner != nullptr;
}

} // namespace tavrel
