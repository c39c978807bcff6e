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

// Errors are the C library's errno values, which every system here reports in.
using Error = int;

// Puts the standard streams in binary mode, where a system has another, and returns the words
// of the command line after the program's name, in UTF-8 whatever the user's code page.
std::vector<std::string> Start(int argc, char* argv[]);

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

// read and write: how many bytes went, or -1 with errno set. A closed pipe is EPIPE.
std::ptrdiff_t Read(int fd, char* bytes, std::size_t count);
std::ptrdiff_t Write(int fd, const char* bytes, std::size_t count);
// 0, or -1 with errno set.
int Close(int fd);

// Memory of `bytes`, at least, from the system, advised for its large pages where it has them;
// nullptr where there is not so much.
void* TakeMemory(std::size_t bytes);
void GiveMemory(void* memory, std::size_t bytes);

// The file that `path` leads to, through symbolic links; nullopt for a loop of them.
std::optional<std::string> FollowLinks(std::string path);

// A new file beside `path`, made for writing and for this program alone: its descriptor, and
// its name in `made`; -1 with errno set where none can be made.
int CreateBeside(const std::string& path, std::string& made);

// Gives the new file `fd` the permissions of the file `path` where it is a regular one, or a
// new file's; 0, or -1 with errno set. Where a system has no such permissions, nothing to do.
int TakePermissions(int fd, const std::string& path);

// Puts the file `from` in the place of `to` in one step, replacing any file there; 0, or -1
// with errno set.
int Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);

// The system's words for an error, in UTF-8.
std::string ErrorText(Error error);

// Writes UTF-8 text to standard error, or with `toOutput` to standard output, so that a console
// shows its characters (on Windows, whatever the console's code page) and a file or pipe gets
// the bytes. False where it could not be written, errno set.
bool Say(std::string_view text, bool toOutput = false);

// Ends the program as one ends whose reader has gone: with no message, and on POSIX by the
// signal SIGPIPE that would have ended it, as a shell expects.
[[noreturn]] void EndForClosedPipe();

}  // namespace lumivane::cli::platform
