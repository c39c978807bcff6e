// What lumivane-fade asks of the system it runs on, all in one place: its command line in UTF-8,
// files by their UTF-8 names, raw bytes in and out, memory in large pages, messages a console
// shows, and the quiet end when the reader of its output has gone. One source file holds the
// calls for each system (platform_posix.cpp, platform_windows.cpp); the rest of the program is
// the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivane::cli::platform {

// Errors are the C library's errno values, which every system here reports in; on Windows, an
// error of Windows' own that has none is kept as its code negated, which ErrorText words.
using Error = int;

// Puts the standard streams in binary mode, where a system has another, and returns the words
// of the command line after the program's name, in UTF-8 whatever the user's code page; nullopt
// with errno set where the system cannot give them.
std::optional<std::vector<std::string>> Start(int argc, char* argv[]);

// Files are the C library's descriptors; the standard ones are 0, 1 and 2.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

// Opens the file of the UTF-8 name `path` for reading; -1 with errno set where it cannot.
int OpenForReading(const std::string& path);

enum class FileKind { Regular, Folder, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;  // of a regular file
};

// What `fd` is; nullopt with errno set where it cannot be told.
std::optional<FileInfo> Inspect(int fd);
// What the file that `path` leads to, through symbolic links, is; nullopt with errno set where
// there is none or it cannot be told.
std::optional<FileKind> KindOfFile(const std::string& path);

// Opens the file `path`, which is there, for writing into as it stands; -1 with errno set where
// it cannot.
int OpenForWriting(const std::string& path);

// read and write: how many bytes went, or -1 with errno set. A closed pipe is EPIPE.
std::ptrdiff_t Read(int fd, char* bytes, std::size_t count);
std::ptrdiff_t Write(int fd, const char* bytes, std::size_t count);
// 0, or -1 with errno set.
int Close(int fd);
// Writes what went to the file `fd` through to its storage, so that it outlasts a power cut;
// 0, or -1 with errno set.
int Sync(int fd);

// Whether `fd` is a console that takes characters rather than bytes, as Windows' does; a terminal
// on POSIX takes bytes. WriteText writes to one.
bool IsConsole(int fd);
// Writes the start of the UTF-8 `text`, whole characters, to the console `fd` as the characters
// they are, whatever its code page: how many bytes went, or -1 with errno set.
std::ptrdiff_t WriteText(int fd, std::string_view text);

// While it lives, the console of standard output reads the escape sequences of terminal colours
// in the text, where it must be asked to (Windows' does from Windows 10 on, when asked). Its
// end, a Ctrl+C or a closing console give the console its mode back; the last two write `reset`
// first, which turns a colour off. On POSIX, and where standard output is no console, there is
// nothing to ask.
class TerminalColors {
public:
    explicit TerminalColors(std::string_view reset);
    ~TerminalColors();  // NOLINT(performance-trivially-destructible): Windows' has work to do
    TerminalColors(const TerminalColors&) = delete;
    TerminalColors& operator=(const TerminalColors&) = delete;

    // False where the console cannot show terminal colours: it was left as it was.
    [[nodiscard]] bool Shown() const { return shown_; }

private:
    bool shown_ = true;
};

// Memory of `bytes`, at least, from the system, advised for its large pages where it has them;
// nullptr where there is not so much.
void* TakeMemory(std::size_t bytes);
void GiveMemory(void* memory, std::size_t bytes);

// The file that `path` leads to, through symbolic links; nullopt for a loop of them.
std::optional<std::string> FollowLinks(std::string path);

// A new file beside `path`, made for writing and for this program alone: its descriptor, and
// its name in `made`; -1 with errno set where none can be made.
int CreateBeside(const std::string& path, std::string& made);

// Whether there is a file `path` that is read-only: its attribute on Windows; on POSIX, one that
// this program may not write, or that gives no one the right to write it (which root could).
bool IsReadOnly(const std::string& path);

// Gives the new file `fd` the permissions of the file `path` where it is a regular one, or a
// new file's; 0, or -1 with errno set. Where the system keeps them at Replace, nothing to do.
int TakePermissions(int fd, const std::string& path);

// Puts the file `from`, whose contents are synced, in the place of `to` in one step, replacing
// any file there, and makes the change outlast a power cut: `to` is then either the old file or
// the whole new one. A replaced file keeps what the system keeps of it (on Windows its
// attributes, permissions and other streams). 0, or -1 with errno set.
int Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);

// The system's words for an error, in UTF-8.
std::string ErrorText(Error error);

// The stream that Say writes to: standard output for what was asked for (--help, --version),
// standard error for messages.
enum class Stream { StandardOutput, StandardError };

// Writes UTF-8 text to `stream`, so that a console shows its characters (WriteText) and a file or
// pipe gets the bytes. False where it could not be written, errno set.
bool Say(std::string_view text, Stream stream);

// Ends the program as one ends whose reader has gone: with no message, and on POSIX by the
// signal SIGPIPE that would have ended it, as a shell expects.
[[noreturn]] void EndForClosedPipe();

}  // namespace lumivane::cli::platform
