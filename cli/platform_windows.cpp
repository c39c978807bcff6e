// lumivane-fade's calls to Windows. The C library's descriptors carry the bytes, in binary mode
// so that no CR is added or dropped and a Ctrl+Z byte is text; names and the command line go by
// Windows' own UTF-16 calls, so that they are UTF-8 to the program whatever the code page.

// windows.h first: the other headers of Windows need its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

#include "platform.h"
#include "utf8_check.h"

namespace lumivane::cli::platform {
namespace {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    return utf8;
}

// A Windows error that has no errno of its own is kept as its code negated, below every errno,
// so that ErrorText gives Windows' own words for it rather than a near one's.
Error Kept(DWORD error) {
    return -static_cast<Error>(error);
}

// The C library's error for a Windows error of the calls that are Windows' own.
Error ErrorOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return EIO;  // a call that failed without saying why
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return Kept(error);
    }
}

// Calls `call`, a call to the C library, whose failure sets errno. The library reports a Windows
// error that it has no errno for as EINVAL, the error itself in _doserrno (0 where the library
// refused an argument itself): that error is kept, unless it is one that EINVAL stands for.
template <typename Call>
auto FromLibrary(Call call) {
    _doserrno = 0;
    const auto result = call();
    if (result >= 0 || errno != EINVAL) {
        return result;
    }
    switch (const auto error = static_cast<DWORD>(_doserrno)) {
        case ERROR_SUCCESS:
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_ACCESS:
        case ERROR_INVALID_DATA:
        case ERROR_INVALID_PARAMETER:
        case ERROR_NEGATIVE_SEEK:
            break;
        default:
            errno = Kept(error);
    }
    return result;
}

// The words of Windows for its error `error`, in the user's language, as one phrase of a message:
// without the line end and the full stop that Windows puts after them.
std::string SystemText(DWORD error) {
    std::wstring text(1024, L'\0');
    const DWORD units =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text.data(), static_cast<DWORD>(text.size()), nullptr);
    text.resize(units);
    while (!text.empty() && (std::iswspace(text.back()) != 0 || text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        return "Windows error " + std::to_string(error);  // one that Windows has no words for
    }
    return Narrow(text);
}

HANDLE Handle(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The most bytes of UTF-8 that one write to a console takes: Windows before 8 refused a write of
// more than 64 KiB of UTF-16.
constexpr std::size_t kConsolePart = std::size_t{1} << 14U;

// The console whose mode TerminalColors changed, for the handler of Ctrl+C and of its closing,
// which the system calls on a thread of its own. Writes to a console hold the lock shared, a
// change of its mode exclusively.
struct Console {
    SRWLOCK lock = SRWLOCK_INIT;
    HANDLE handle = nullptr;
    DWORD mode = 0;
    std::wstring reset;
    bool changed = false;
};
Console gConsole;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the handler's

// Holds the console's lock for its life: shared to write, exclusively to change the mode.
class ConsoleLock {
public:
    enum class Use { Writing, Changing };
    explicit ConsoleLock(Use use) : use_(use) {
        if (use_ == Use::Writing) {
            AcquireSRWLockShared(&gConsole.lock);
        } else {
            AcquireSRWLockExclusive(&gConsole.lock);
        }
    }
    ~ConsoleLock() {
        if (use_ == Use::Writing) {
            ReleaseSRWLockShared(&gConsole.lock);
        } else {
            ReleaseSRWLockExclusive(&gConsole.lock);
        }
    }
    ConsoleLock(const ConsoleLock&) = delete;
    ConsoleLock& operator=(const ConsoleLock&) = delete;

private:
    Use use_;
};

// A Ctrl+C, a Ctrl+Break or the console's closing: the colour off and the console's mode back.
// The lock stays taken, so that no write follows, and the system's own handler, which the
// false answer calls, ends the program.
BOOL WINAPI GiveConsoleBack(DWORD /*event*/) {
    AcquireSRWLockExclusive(&gConsole.lock);
    if (gConsole.changed) {
        DWORD written = 0;
        WriteConsoleW(gConsole.handle, gConsole.reset.data(),
                      static_cast<DWORD>(gConsole.reset.size()), &written, nullptr);
        SetConsoleMode(gConsole.handle, gConsole.mode);
        gConsole.changed = false;
    }
    return FALSE;
}

// A name for the new file that no other run takes at the same moment.
std::string Suffix(unsigned attempt) {
    const unsigned long long seed =
        GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20U) ^
        attempt * 0x9E3779B97F4A7C15ULL;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".lumivane-";
    unsigned long long bits = seed * 0xD1342543DE82EF95ULL + attempt;
    for (int i = 0; i < 6; ++i) {
        suffix += kLetters[bits % 36];
        bits /= 36;
    }
    return suffix;
}

}  // namespace

std::optional<std::vector<std::string>> Start(int /*argc*/, char* /*argv*/[]) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        errno = ErrorOf(GetLastError());
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (int i = 1; i < count; ++i) {
        words.push_back(Narrow(wide[i]));
    }
    LocalFree(wide);
    return words;
}

int OpenForReading(const std::string& path) {
    return FromLibrary(
        [&] { return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); });
}

std::optional<FileInfo> Inspect(int fd) {
    struct _stat64 status {};
    if (FromLibrary([&] { return _fstat64(fd, &status); }) != 0) {
        return std::nullopt;
    }
    if ((status.st_mode & _S_IFMT) == _S_IFDIR) {
        return FileInfo{FileKind::Folder, 0};
    }
    if ((status.st_mode & _S_IFMT) == _S_IFREG) {
        return FileInfo{FileKind::Regular, static_cast<std::uint64_t>(status.st_size)};
    }
    return FileInfo{};
}

// By a handle that may neither read nor write, as the C library's stat cannot tell a device such
// as NUL or CON. A name in the device namespace (\\.\PIPE\..., \\.\COM1) is a device or a
// pipe, and is not opened twice: a pipe's server would count the first open as a client.
std::optional<FileKind> KindOfFile(const std::string& path) {
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) {
        return FileKind::Other;
    }
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrorOf(GetLastError());
        return std::nullopt;
    }
    std::optional<FileKind> kind = FileKind::Other;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(file, &information) == 0) {
            errno = ErrorOf(GetLastError());
            kind = std::nullopt;
        } else {
            kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? FileKind::Folder
                       : FileKind::Regular;
        }
    }
    CloseHandle(file);
    return kind;
}

int OpenForWriting(const std::string& path) {
    return FromLibrary(
        [&] { return _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT); });
}

// The C library counts in unsigned ints: a larger count goes in parts.
std::ptrdiff_t Read(int fd, char* bytes, std::size_t count) {
    return FromLibrary([&] {
        return _read(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1U << 30U)));
    });
}

// A pipe whose reader has gone fails with ERROR_NO_DATA ("the pipe is being closed"), as Windows
// documents for WriteFile (wine says ERROR_PIPE_NOT_CONNECTED), which the C library reports as
// EINVAL: it is EPIPE here, as on POSIX.
std::ptrdiff_t Write(int fd, const char* bytes, std::size_t count) {
    const int wrote = FromLibrary([&] {
        return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1U << 30U)));
    });
    if (wrote < 0) {
        const auto system = static_cast<unsigned long>(_doserrno);  // the call's own error
        if (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE ||
            system == ERROR_PIPE_NOT_CONNECTED) {
            errno = EPIPE;
        }
    }
    return wrote;
}

int Close(int fd) {
    return FromLibrary([fd] { return _close(fd); });
}

int Sync(int fd) {
    if (FlushFileBuffers(Handle(fd)) == 0) {
        errno = ErrorOf(GetLastError());
        return -1;
    }
    return 0;
}

bool IsConsole(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(Handle(fd), &mode) != 0;
}

// In parts of whole characters, each a few pages of UTF-16, as the console takes them; under
// the lock that a Ctrl+C takes to turn the colours off, so that no escape comes after it. A text
// that is no whole character goes as it is: the console shows U+FFFD for it.
std::ptrdiff_t WriteText(int fd, std::string_view text) {
    std::string_view part = text.substr(0, WholeCharacters(text.substr(0, kConsolePart)));
    if (part.empty()) {
        part = text.substr(0, kConsolePart);
    }
    const std::wstring wide = Wide(part);
    const HANDLE console = Handle(fd);
    const ConsoleLock writing(ConsoleLock::Use::Writing);
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                          &written, nullptr) == 0) {
            errno = ErrorOf(GetLastError());
            return -1;
        }
        if (written == 0) {
            errno = EIO;
            return -1;
        }
        done += written;
    }
    return static_cast<std::ptrdiff_t>(part.size());
}

TerminalColors::TerminalColors(std::string_view reset) {
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || console == nullptr ||
        GetConsoleMode(console, &mode) == 0 || (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return;  // a file, a pipe, or a console that reads the escapes already
    }
    // A handle of its own, which outlives the closing of standard output at the fade's end.
    HANDLE own = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), console, GetCurrentProcess(), &own, 0, FALSE,
                        DUPLICATE_SAME_ACCESS) == 0) {
        shown_ = false;
        return;
    }
    const ConsoleLock changing(ConsoleLock::Use::Changing);
    if (SetConsoleMode(own, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        CloseHandle(own);
        shown_ = false;  // before Windows 10
        return;
    }
    gConsole.handle = own;
    gConsole.mode = mode;
    gConsole.reset = Wide(reset);
    gConsole.changed = true;
    SetConsoleCtrlHandler(GiveConsoleBack, TRUE);
}

TerminalColors::~TerminalColors() {
    if (gConsole.handle == nullptr) {
        return;  // nothing was asked of the console
    }
    {
        const ConsoleLock changing(ConsoleLock::Use::Changing);
        if (gConsole.changed) {
            SetConsoleMode(gConsole.handle, gConsole.mode);
            gConsole.changed = false;
        }
    }
    SetConsoleCtrlHandler(GiveConsoleBack, FALSE);
    CloseHandle(gConsole.handle);
    gConsole.handle = nullptr;
}

// Windows gives large pages only to a program with the right to lock memory: ordinary ones.
void* TakeMemory(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void GiveMemory(void* memory, std::size_t /*bytes*/) {
    VirtualFree(memory, 0, MEM_RELEASE);
}

// The file that a path leads to, as Windows resolves it, links and junctions included; the path
// itself where no file is there yet.
std::optional<std::string> FollowLinks(std::string path) {
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME) {
            errno = ELOOP;
            return std::nullopt;
        }
        return path;
    }
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
    if (length >= resolved.size()) {
        resolved.resize(length);
        length = GetFinalPathNameByHandleW(file, resolved.data(),
                                           static_cast<DWORD>(resolved.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= resolved.size()) {
        return path;
    }
    resolved.resize(length);
    return Narrow(resolved);
}

int CreateBeside(const std::string& path, std::string& made) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = path + Suffix(attempt);
        const int fd = FromLibrary([&] {
            return _wopen(Wide(name).c_str(),
                          _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
        });
        if (fd >= 0) {
            made = name;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Replace keeps a replaced file's permissions; a new file gets those its folder hands down, as
// every file saved there does.
int TakePermissions(int /*fd*/, const std::string& /*path*/) {
    return 0;
}

// ReplaceFileW where a file is there, which keeps its attributes, its permissions, its other
// streams and its creation time, as Windows documents; otherwise a rename, written through before
// it returns, in one step on one volume.
int Replace(const std::string& from, const std::string& to) {
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    const bool replaced =
        GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES
            ? MoveFileExW(source.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0
            : ReplaceFileW(target.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr) != 0;
    if (!replaced) {
        errno = ErrorOf(GetLastError());
        return -1;
    }
    return 0;
}

void Remove(const std::string& path) {
    _wunlink(Wide(path).c_str());
}

std::string ErrorText(Error error) {
    return error < 0 ? SystemText(static_cast<DWORD>(-error)) : std::strerror(error);
}

// A console shows UTF-16, whatever its code page; a file or a pipe gets the UTF-8 bytes.
bool Say(std::string_view text, Stream stream) {
    const int fd = stream == Stream::StandardOutput ? 1 : 2;
    const bool console = IsConsole(fd);
    while (!text.empty()) {
        const std::ptrdiff_t wrote =
            console ? WriteText(fd, text) : Write(fd, text.data(), text.size());
        if (wrote <= 0) {
            errno = wrote == 0 ? ENOSPC : errno;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// Windows has no SIGPIPE: the program ends with no message and the status a POSIX shell shows
// for a program that SIGPIPE ended (128 + 13), as on Debian.
void EndForClosedPipe() {
    std::_Exit(141);
}

}  // namespace lumivane::cli::platform
