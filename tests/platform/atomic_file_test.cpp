// Replacing a file from several writers at once and across crashes: every save leaves one
// complete file, temporary files are never shared or written through planted links, and those a
// killed writer left behind go at the next save into the folder.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

std::vector<std::string> temp_files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (is_temp_file_name(e.path().filename().string())) names.push_back(e.path());
    return names;
}

// One save's bytes: a header naming writer and round, a body of one repeated letter and a
// trailer; any mixture of two saves or a cut-off save fails `complete_save`.
std::string save_bytes(int writer, int round, std::size_t body) {
    const std::string tag = "w" + std::to_string(writer) + "r" + std::to_string(round) + ";";
    return tag + std::string(body, static_cast<char>('a' + writer)) + ";" + tag;
}

bool complete_save(const std::string& bytes) {
    const std::size_t first = bytes.find(';');
    if (first == std::string::npos || bytes.size() < 2 * (first + 1)) return false;
    const std::string tag = bytes.substr(0, first + 1);
    if (bytes.compare(bytes.size() - tag.size(), tag.size(), tag) != 0) return false;
    const char letter = static_cast<char>('a' + (tag[1] - '0'));
    const std::size_t body_end = bytes.size() - tag.size() - 1;
    if (bytes[body_end] != ';') return false;
    for (std::size_t i = first + 1; i < body_end; ++i)
        if (bytes[i] != letter) return false;
    return true;
}

// The pid of a process that has ended (and been reaped), so that no process runs under it.
pid_t ended_pid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(AtomicFile, TempFileNamesAreRecognisedExactly) {
    long pid = 0;
    EXPECT_TRUE(is_temp_file_name(".~qv123-00ff.tmp", &pid));
    EXPECT_EQ(pid, 123);
    EXPECT_TRUE(is_temp_file_name(".~qv9-1765432109876.tmp"));
    for (const char* other : {".~qv-1.tmp", ".~qv12-.tmp", ".~qv12-zz.tmp", ".~qvab-1.tmp",
                              "~qv12-1.tmp", ".~qv12-1.tmpx", "settings.json.tmp", ".~qv0-1.tmp"})
        EXPECT_FALSE(is_temp_file_name(other)) << other;
}

// Two processes replace one file 1,000 times in all. After each save that reported success the
// file is a complete save: that one, or one the other writer made after it.
TEST(AtomicFile, TwoProcessesReplacingOneFileAlwaysLeaveACompleteFile) {
    qv::test::TempDir dir;
    const std::string path = dir.file("doc.idml");
    constexpr int kRoundsEach = 500;
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] != 0) continue;
        int faults = 0;
        for (int round = 0; round < kRoundsEach; ++round) {
            const std::string mine = save_bytes(w, round, 8192 + 37 * round);
            if (replace_file_atomically(path, mine) != 0) {
                ++faults;
                continue;
            }
            const std::string now = qv::test::read_file(path);
            if (!complete_save(now)) ++faults;
            // Not ours: then the other writer's, which it began after ours was in place.
            else if (now != mine && now.compare(0, 2, "w" + std::to_string(w)) == 0) ++faults;
        }
        ::_exit(faults == 0 ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(complete_save(qv::test::read_file(path)));
    EXPECT_TRUE(temp_files(dir.path()).empty());
}

// A writer killed during its saves leaves the old or the new file; the next save into the folder
// removes what it left, and only what a gone process left.
TEST(AtomicFile, KilledWriterLeavesAWholeFileAndItsLeftoversGoAtTheNextSave) {
    qv::test::TempDir dir;
    const std::string path = dir.file("doc.idml");
    ASSERT_EQ(replace_file_atomically(path, save_bytes(0, 0, 1000)), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        for (int round = 1;; ++round) {
            (void)replace_file_atomically(path, save_bytes(1, round, 1 << 20));
            if (round == 2) (void)::write(ready[1], "x", 1);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(complete_save(qv::test::read_file(path)));

    // Leftovers of a process that is gone, beside one of a running process (ours) and an
    // unrelated file: only the first kind goes.
    const std::string dead = dir.file(".~qv" + std::to_string(ended_pid()) + "-0123abcd.tmp");
    const std::string live = dir.file(".~qv" + std::to_string(::getpid()) + "-0123abcd.tmp");
    ASSERT_TRUE(qv::test::write_file(dead, "half"));
    ASSERT_TRUE(qv::test::write_file(live, "busy"));
    ASSERT_TRUE(qv::test::write_file(dir.file("notes.tmp"), "mine"));
    ASSERT_EQ(replace_file_atomically(path, save_bytes(0, 1, 1000)), 0);
    EXPECT_EQ(temp_files(dir.path()), std::vector<std::string>{live});
    EXPECT_EQ(qv::test::read_file(dir.file("notes.tmp")), "mine");
    EXPECT_EQ(qv::test::read_file(path), save_bytes(0, 1, 1000));
}

// Links planted at the names temporary files once had, or at any name of the pattern, never
// receive the new bytes.
TEST(AtomicFile, PlantedLinksNeverReceiveTheBytes) {
    qv::test::TempDir dir;
    const std::string path = dir.file("doc.idml");
    const std::string victim = dir.file("victim");
    ASSERT_TRUE(qv::test::write_file(victim, "precious"));
    ASSERT_EQ(::link(victim.c_str(), (path + ".qv-tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    const std::string planted = ".~qv" + std::to_string(::getpid()) + "-1.tmp";
    ASSERT_EQ(::symlink(victim.c_str(), dir.file(planted).c_str()), 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(replace_file_atomically(path, "document"), 0);
    EXPECT_EQ(qv::test::read_file(path), "document");
    EXPECT_EQ(qv::test::read_file(victim), "precious");
}

TEST(AtomicFile, NewFilesTakeTheModeAndExistingFilesKeepTheirs) {
    qv::test::TempDir dir;
    const std::string path = dir.file("settings.json");
    const mode_t old_mask = ::umask(022);
    ASSERT_EQ(replace_file_atomically(path, "{}", 0600), 0);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(replace_file_atomically(path, "{}", 0600), 0);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::umask(old_mask);
}

}  // namespace
}  // namespace platform
