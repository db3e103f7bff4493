// The real file system behind PrefsFileSystem's seam.
#include "engine/prefs/Prefs.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// O_TRUNC empties whatever the path names, including a file shared through a hard link. Opening is
// retried when a signal interrupts it.
int PrefsFileSystem::OpenForWrite(const std::filesystem::path& path, int& fd) {
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? errno : 0;
}

// On failure `written` is left alone. A short count is a success here, and the caller must loop.
int PrefsFileSystem::Write(int fd, const char* data, std::size_t size, std::size_t& written) {
    ssize_t n;
    do n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = static_cast<std::size_t>(n);
    return 0;
}

int PrefsFileSystem::Sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

// On Linux the descriptor is gone even when close reports EINTR; retrying could close another file.
int PrefsFileSystem::Close(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// An existing target is replaced atomically, which the store's saves rely on.
int PrefsFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PrefsFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Removes one name only: data that has another hard link stays, so dropping a temporary link
// leaves the primary intact.
int PrefsFileSystem::Remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

// Syncing a file does not make its name durable; a new or renamed entry needs its directory synced
// too.
int PrefsFileSystem::SyncDirectory(const std::filesystem::path& dir) {
    int fd;
    do fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    // errno is read before close, which could overwrite it.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// On an error `contents` may hold the part read so far, so callers must check the result first.
int PrefsFileSystem::ReadFile(const std::filesystem::path& path, std::string& contents) {
    contents.clear();
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat info {};
    // The size is only a hint to spare reallocations; the loop reads until the end whatever fstat
    // said.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    int error = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return error;
}

// A directory that already exists is not an error.
int PrefsFileSystem::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return error.value();
}

} // namespace engine
