#include "commands/transfer/PartFile.h"

#include <random>
#include <system_error>

namespace tavrel {
namespace fs = std::filesystem;

namespace {

// The file a receive really replaces: a link is followed to the file it names,
// so the link stays.
fs::path resolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
        return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real;
}

// An existing target must be a file this user may write: opened for update,
// which neither creates nor truncates it.
bool replaceable(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (!fs::exists(st))
        return true;
    if (fs::is_directory(st))
        return false;
    return openLocal(target, "r+b") != nullptr;
}

} // namespace

PartFile::PartFile(const std::string& targetUtf8) : m_target(resolveTarget(localPath(targetUtf8)))
{
    if (!m_target.has_filename() || !replaceable(m_target))
        return;
    open();
}

PartFile::~PartFile()
{
    m_file.reset();
    if (!m_committed && !m_temp.empty()) {
        std::error_code ec;
        fs::remove(m_temp, ec);
    }
}

void PartFile::open()
{
    const fs::path dir = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    const fs::path stem = "." + m_target.filename().native() + ".part";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / stem;
        candidate += std::to_string(random() % 1000000);
        // "x": never reuse a file that is already there.
        m_file = openLocal(candidate, "wbx");
        if (m_file) {
            m_temp = candidate;
            return;
        }
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            return; // not a name clash: the folder refuses new files
    }
}

bool PartFile::write(const std::uint8_t* data, std::size_t n)
{
    if (!m_file)
        return false;
    return n == 0 || std::fwrite(data, 1, n, m_file.get()) == n;
}

bool PartFile::close()
{
    if (!m_file)
        return m_closed;
    const bool flushed = std::fflush(m_file.get()) == 0;
    const bool closed = std::fclose(m_file.release()) == 0;
    m_closed = flushed && closed;
    return m_closed;
}

bool PartFile::commit()
{
    if (!m_closed || m_committed)
        return false;
    std::error_code ec;
    const fs::file_status st = fs::status(m_target, ec);
    if (fs::exists(st))
        fs::permissions(m_temp, st.permissions(), ec);
    fs::rename(m_temp, m_target, ec);
    if (ec)
        return false;
    m_committed = true;
    return true;
}

} // namespace tavrel
