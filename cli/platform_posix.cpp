// lumivane-fade's calls to a POSIX system: Debian's, among others.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace lumivane::cli::platform {
namespace {

// Symbolic links are followed at most this many times, as the kernel follows them.
constexpr int kMostLinks = 40;

// The mode a new file gets: everyone may read and write it, but for what the umask takes away.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::optional<std::vector<std::string>> Start(int argc, char* argv[]) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::optional<FileInfo> Inspect(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        return FileInfo{FileKind::Folder, 0};
    }
    if (S_ISREG(status.st_mode)) {
        return FileInfo{FileKind::Regular, static_cast<std::uint64_t>(status.st_size)};
    }
    return FileInfo{};
}

std::optional<FileKind> KindOfFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        return FileKind::Folder;
    }
    return S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
}

int OpenForWriting(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

std::ptrdiff_t Read(int fd, char* bytes, std::size_t count) {
    return read(fd, bytes, count);
}

std::ptrdiff_t Write(int fd, const char* bytes, std::size_t count) {
    return write(fd, bytes, count);
}

int Close(int fd) {
    return close(fd);
}

int Sync(int fd) {
    return fsync(fd);
}

bool IsConsole(int /*fd*/) {
    return false;
}

std::ptrdiff_t WriteText(int fd, std::string_view text) {
    return write(fd, text.data(), text.size());
}

TerminalColors::TerminalColors(std::string_view /*reset*/) {}

TerminalColors::~TerminalColors() = default;

void* TakeMemory(std::size_t bytes) {
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages, the memory works with small ones.
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return memory;
}

void GiveMemory(void* memory, std::size_t bytes) {
    munmap(memory, bytes);
}

std::optional<std::string> FollowLinks(std::string path) {
    std::array<char, 4096> target{};
    for (int hop = 0; hop < kMostLinks; ++hop) {
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
            return path;  // no link (or none that can be followed): the file is here
        }
        const std::string_view next(target.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (next.starts_with('/') || slash == std::string::npos) {
            path = next;
        } else {
            path.resize(slash + 1);
            path += next;
        }
    }
    errno = ELOOP;
    return std::nullopt;
}

int CreateBeside(const std::string& path, std::string& made) {
    std::vector<char> name(path.begin(), path.end());
    const std::string_view suffix = ".lumivane-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd >= 0) {
        made = name.data();
    }
    return fd;
}

// As vim judges a file read-only: a file without a write bit is one even to root, whom the
// kernel would let write it. A read-only file system is the folder's matter, which CreateBeside
// reports.
bool IsReadOnly(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return false;
    }
    return (status.st_mode & 0222) == 0 ||
           (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

int TakePermissions(int fd, const std::string& path) {
    struct stat replaced {};
    const mode_t mode = stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)
                            ? replaced.st_mode & 07777
                            : NewFileMode();
    return fchmod(fd, mode);
}

// The rename is written through when its folder is, as git does with its lock files. A folder
// that cannot be opened for it (one that may not be read) or synced (EINVAL: a file system that
// has nothing to write through) keeps the rename as the system keeps it.
int Replace(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    const std::size_t slash = to.rfind('/');
    std::string folder = ".";
    if (slash == 0) {
        folder = "/";
    } else if (slash != std::string::npos) {
        folder = to.substr(0, slash);
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const int synced = fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

void Remove(const std::string& path) {
    unlink(path.c_str());
}

std::string ErrorText(Error error) {
    return std::strerror(error);
}

bool Say(std::string_view text, Stream stream) {
    const int fd = stream == Stream::StandardOutput ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t wrote = write(fd, text.data(), text.size());
        if (wrote > 0) {
            text.remove_prefix(static_cast<std::size_t>(wrote));
        } else if (wrote == 0 || errno != EINTR) {
            errno = wrote == 0 ? ENOSPC : errno;
            return false;
        }
    }
    return true;
}

void EndForClosedPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace lumivane::cli::platform
