#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tavrel {

// Where the local link to an emulator lives: a folder only this user can
// reach, and the link's address in it.
struct LinkPlace {
    std::string folder;
    std::string address;

    // This user's lasting emulator: a folder of its own in the user's runtime
    // folder ($XDG_RUNTIME_DIR), or, without one, in the temporary folder,
    // checked to belong to this user and to let nobody else in. Made when
    // missing. Nullopt with the cause in `error`.
    static std::optional<LinkPlace> forUser(std::string& error);
    // A new folder for an emulator of one run only; remove() takes it away.
    static std::optional<LinkPlace> fresh(std::string& error);
    // Removes a fresh place's folder and what is left in it.
    void remove() const;
};

// Held while a client looks for the lasting emulator and starts it when none
// runs, so two clients never start two emulators.
class StartLock {
public:
    // Null when the lock could not be had within timeoutMs.
    static std::unique_ptr<StartLock> take(const std::string& folder, int timeoutMs);
    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    explicit StartLock(long handle) : m_handle(handle) {}
    long m_handle;
};

} // namespace tavrel
