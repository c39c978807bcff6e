// lumivane-fade's output: the buffer in front of a file, and a file replaced only once the fade
// is whole.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "output_file.h"
#include "temporary_file.h"
#include "test_system.h"

namespace lumivane::cli {
namespace {

using testing::TemporaryFile;

// What is written into its room and what is handed to Write come out in order, however the
// pieces meet the buffer's end.
TEST(FileBuffer, WritesWhatArrivesInOrder) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const TemporaryFile file("old");
        auto opened = OutputFile::Replacing(file.Path());
        auto& replacing = std::get<OutputFile>(opened);
        FileBuffer output(replacing);
        std::string expected;
        const std::size_t size = random() % 4 == 0 ? 200'000 : random() % 3000;
        while (expected.size() < size) {
            std::string piece(random() % (random() % 2 == 0 ? 90'000 : FileBuffer::kMostRoom),
                              '\0');
            for (char& c : piece) {
                c = static_cast<char>('a' + random() % 26);
            }
            if (piece.size() <= FileBuffer::kMostRoom && random() % 2 == 0) {
                const std::span<char> room = output.Room(piece.size());
                ASSERT_GE(room.size(), piece.size());
                std::copy(piece.begin(), piece.end(), room.begin());
                output.Commit(room.data() + piece.size());
            } else {
                output.Write(piece);
            }
            expected += piece;
        }
        output.Flush();
        EXPECT_FALSE(replacing.Finish().has_value());
        EXPECT_EQ(file.Content(), expected) << "round " << round;
    }
}

// The file keeps its mode; until Finish it stays as it was, and an output that never finishes
// leaves nothing behind.
TEST(OutputFile, ReplacesAFileOnlyWhenFinished) {
    const TemporaryFile file("old content");
    chmod(file.Path().c_str(), 0640);
    const auto folder = std::filesystem::path(file.Path()).parent_path();
    const auto besides = [&folder, &file] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().string().starts_with(file.Path() + ".")) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    };
    {
        auto opened = OutputFile::Replacing(file.Path());
        std::get<OutputFile>(opened).Write("never finished");
        EXPECT_EQ(besides().size(), 1U);
    }
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_TRUE(besides().empty());

    auto opened = OutputFile::Replacing(file.Path());
    auto& output = std::get<OutputFile>(opened);
    output.Write("new");
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_EQ(file.Content(), "new");
    EXPECT_TRUE(besides().empty());
    if (testing::kPosix) {
        struct stat status {};
        ASSERT_EQ(stat(file.Path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640U);
    }
}

// A read-only file is left as it was, whoever runs the program (root may write any file, but a
// file that gives no one the right to write it counts as read-only all the same), and nothing is
// made beside it.
TEST(OutputFile, LeavesAReadOnlyFileAsItWas) {
    for (const unsigned mode : {0444U, 0400U, 0555U, 0000U}) {
        const TemporaryFile file("old content");
        chmod(file.Path().c_str(), mode);
        const auto opened = OutputFile::Replacing(file.Path());
        ASSERT_TRUE(std::holds_alternative<WriteFailure>(opened)) << std::oct << mode;
        EXPECT_EQ(std::get<WriteFailure>(opened).message,
                  file.Path() + ": the file is read-only, so nothing was written");
        chmod(file.Path().c_str(), 0600);
        EXPECT_EQ(file.Content(), "old content");
        const auto folder = std::filesystem::path(file.Path()).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_FALSE(entry.path().string().starts_with(file.Path() + "."));
        }
    }
    // A file that only its group or others may write is no read-only one to its owner, root.
    const TemporaryFile others("old");
    chmod(others.Path().c_str(), 0464);
    if (testing::RunAsRoot()) {
        auto opened = OutputFile::Replacing(others.Path());
        ASSERT_TRUE(std::holds_alternative<OutputFile>(opened));
        std::get<OutputFile>(opened).Write("new");
        EXPECT_FALSE(std::get<OutputFile>(opened).Finish().has_value());
        EXPECT_EQ(others.Content(), "new");
    }
}

TEST(OutputFile, SaysThatItsFolderDoesNotExist) {
    for (const std::string path :
         {"/nonexistent-folder/page.html", "nonexistent/folder/page.html"}) {
        const auto opened = OutputFile::Replacing(path);
        ASSERT_TRUE(std::holds_alternative<WriteFailure>(opened));
        EXPECT_EQ(std::get<WriteFailure>(opened).message,
                  path + ": its folder does not exist, so nothing was written");
    }
}

// A name that Windows refuses for an error the C library has no errno for (ERROR_INVALID_NAME)
// is said in Windows' own words, as one phrase, not in those of a near errno. Every name but a
// folder's is one elsewhere, so the test is Windows' alone.
#ifdef _WIN32
TEST(OutputFile, SaysWindowsOwnWordsForAnErrorWithNoErrno) {
    const TemporaryFile folderName;
    const std::string path = folderName.Path() + "<refused>.html";
    const auto opened = OutputFile::Replacing(path);
    ASSERT_TRUE(std::holds_alternative<WriteFailure>(opened));
    const std::string& message = std::get<WriteFailure>(opened).message;
    const std::string before = path + ": no temporary file could be made beside it (";
    const std::string after = "), so nothing was written";
    ASSERT_TRUE(message.starts_with(before) && message.ends_with(after)) << message;
    const std::string words =
        message.substr(before.size(), message.size() - before.size() - after.size());
    EXPECT_FALSE(words.empty());
    for (const int near : {EINVAL, EIO, ENOENT}) {
        EXPECT_NE(words, std::strerror(near));
    }
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    EXPECT_FALSE(words.ends_with('.') || words.ends_with(' ')) << words;
}
#endif

// As an editor saves: the file a link leads to is replaced, through links to links and
// relative ones, and each link stays a link.
TEST(OutputFile, ReplacesTheFileALinkLeadsTo) {
    if (!testing::kPosix) {
        GTEST_SKIP() << "no symbolic links here";
    }
    namespace fs = std::filesystem;
    const TemporaryFile folderName;
    const fs::path folder = folderName.Path() + ".d";
    fs::create_directories(folder / "pages");
    { std::ofstream(folder / "pages" / "page.html") << "old"; }
    fs::create_symlink("pages/page.html", folder / "near.html");  // relative to its folder
    fs::create_symlink(folder / "near.html", folder / "far.html");
    auto opened = OutputFile::Replacing((folder / "far.html").string());
    auto& output = std::get<OutputFile>(opened);
    output.Write("new");
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_TRUE(fs::is_symlink(folder / "far.html"));
    EXPECT_TRUE(fs::is_symlink(folder / "near.html"));
    std::ifstream in(folder / "pages" / "page.html");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "pages"), fs::directory_iterator()), 1);

    // A link to a file not yet there makes it; a loop of links is refused.
    fs::create_symlink("pages/new.html", folder / "dangling.html");
    auto made = OutputFile::Replacing((folder / "dangling.html").string());
    std::get<OutputFile>(made).Write("made");
    EXPECT_FALSE(std::get<OutputFile>(made).Finish().has_value());
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.html"));
    EXPECT_TRUE(fs::is_regular_file(folder / "pages" / "new.html"));
    fs::create_symlink("loop.html", folder / "loop.html");
    const auto loop = OutputFile::Replacing((folder / "loop.html").string());
    ASSERT_TRUE(std::holds_alternative<WriteFailure>(loop));
    EXPECT_EQ(std::get<WriteFailure>(loop).message,
              (folder / "loop.html").string() + ": Too many levels of symbolic links");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lumivane::cli
