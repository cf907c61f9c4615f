/*
 * Replaces files by filling and syncing a hidden temporary beside the target and renaming it over
 * the target, and picks the default data folder from the environment. In WriteFileAtomically, fail
 * only builds the message, while abandon also closes and removes the temporary, so abandon serves
 * from the temporary's creation up to the rename.
 */
#include "engine/storage/SafeFile.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view contents) {
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn offers the
    // remaining 5904. After EINTR nothing was written, so the same bytes are offered again.
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
    auto fail = [&](std::string_view step, int code) {
        if (error) *error = fmt::format("Could not write \"{0}\": {1} ({2}).", path, step, ErrnoText(code));
        return false;
    };
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    // A path such as "saves/" has an empty file name and is refused before anything is created.
    if (name.empty() || name == "." || name == "..") return fail("not a file name", EINVAL);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");

    // Same folder as the target, so the rename stays on one file system and is atomic.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name already in use, and the next turn takes a new counter value. It gives
    // up after 101 names (attempts 0 to 100), or at once on any other error.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = fmt::format("{0}/.{1}.tmp-{2}-{3}", folder, name, ::getpid(), counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return fail("cannot create a temporary file", errno);
    }
    auto abandon = [&](std::string_view step) {
        // Read first, because close and unlink may overwrite errno.
        const int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());  // our own temporary file, never the target
        return fail(step, code);
    };

    // Done before any content is written, so the contents of a 0600 file are never readable to
    // others through the temporary. A new file keeps 0666 less the umask.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon("cannot keep the file's permissions");
    if (!WriteAll(fd, contents)) return abandon("write failed");
    if (::fsync(fd) != 0) return abandon("fsync failed");
    const int closed = ::close(fd);
    // The descriptor is gone even if close failed, so abandon must not close it again.
    fd = -1;
    if (closed != 0) return abandon("close failed");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename failed");

    // The rename is durable only once the folder's entry is on disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("written, but the folder cannot be opened to sync it", errno);
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;  // EINVAL: the file system does not sync folders
    const int code = errno;
    ::close(dir);
    if (!synced) return fail("written, but the folder could not be synced", code);
    return true;
}

std::string DefaultDataDirectory() {
    // Relative values are ignored, as the XDG base directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "sarvo").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (std::filesystem::path(home) / ".local/share/sarvo").string();
    return "./sarvo-data";
}

}  // namespace Engine
