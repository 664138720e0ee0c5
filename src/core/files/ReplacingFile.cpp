#include "files/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace tavrel {
namespace fs = std::filesystem;

namespace {

// The file a save really replaces: a link is followed to the file it names,
// so the link stays.
fs::path resolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
        return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& targetUtf8)
    : m_target(resolveTarget(localPath(targetUtf8)))
{
    if (replaceable())
        open();
}

ReplacingFile::~ReplacingFile()
{
    m_file.reset();
    if (!m_committed && !m_temp.empty()) {
        std::error_code ec;
        fs::remove(m_temp, ec);
    }
}

bool ReplacingFile::fail(int err)
{
    m_cause = err != 0 ? std::strerror(err) : std::string();
    return false;
}

// An existing target must be a file this user may write.
bool ReplacingFile::replaceable()
{
    if (!m_target.has_filename()) {
        m_cause = "no file name";
        return false;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(m_target, ec);
    if (!fs::exists(st))
        return true;
    if (fs::is_directory(st)) {
        m_cause = "is a folder";
        return false;
    }
    errno = 0;
    return userMayWrite(m_target) || fail(errno);
}

// Temporary files of this target (the stem, then up to six digits) that a
// killed run of this user left behind.
void ReplacingFile::removeLeftovers(const fs::path& dir, const std::string& stem) const
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string digits = name.size() > stem.size() ? name.substr(stem.size()) : "";
        if (name.compare(0, stem.size(), stem) != 0 || digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (abandonedByThisUser(it->path())) {
            std::error_code removed;
            fs::remove(it->path(), removed);
        }
    }
}

// A fresh temporary file beside the target; never one that is already there.
void ReplacingFile::open()
{
    const fs::path dir = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    fs::path stem = ".";
    stem += m_target.filename();
    stem += ".part";
    removeLeftovers(dir, stem.string());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / stem;
        candidate += std::to_string(random() % 1000000);
        errno = 0;
        m_file = createNewLocal(candidate);
        if (m_file) {
            markInUse(m_file.get());
            m_temp = candidate;
            return;
        }
        const int err = errno;
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            fail(err); // not a name clash: the folder refuses new files
            return;
        }
    }
    m_cause = "no free temporary name";
}

bool ReplacingFile::write(const std::uint8_t* data, std::size_t n)
{
    if (!m_file)
        return false;
    errno = 0;
    return n == 0 || std::fwrite(data, 1, n, m_file.get()) == n || fail(errno);
}

bool ReplacingFile::close()
{
    if (!m_file)
        return m_closed;
    errno = 0;
    const bool flushed = std::fflush(m_file.get()) == 0 && syncToDisk(m_file.get());
    const int err = errno;
    const bool closed = std::fclose(m_file.release()) == 0;
    m_closed = flushed && closed;
    return m_closed || fail(flushed ? errno : err);
}

bool ReplacingFile::commit()
{
    if (!m_closed || m_committed)
        return false;
    std::error_code ec;
    const fs::file_status st = fs::status(m_target, ec);
    if (fs::exists(st))
        fs::permissions(m_temp, st.permissions(), ec); // the replaced file keeps its mode
    replaceFile(m_temp, m_target, ec);
    if (ec) {
        m_cause = ec.message();
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace tavrel
