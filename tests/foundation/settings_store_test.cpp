#include "foundation/settings_store.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_dir.h"

using qv::SettingsStore;
using qv::test::read_file;
using qv::test::TempDir;
using qv::test::write_file;

namespace {

SettingsStore store_at(const std::string& path) {
    return SettingsStore([path] { return path; });
}

bool exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

// The temporary files of atomic writes in a folder.
std::vector<std::string> temp_files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (platform::is_temp_file_name(e.path().filename().string())) names.push_back(e.path());
    return names;
}

}  // namespace

TEST(Settings, FirstSetterCreatesTheFolderAndFile) {
    const std::string expected = std::string(std::getenv("XDG_DATA_HOME")) + "/Quorvel/settings.json";
    EXPECT_EQ(qv::settings::file_path(), expected);
    EXPECT_TRUE(qv::settings::get_bool("qv_flag", true));
    qv::settings::set_bool("qv_flag", false);
    // Other tests of this process may have stored keys of their own in the shared store.
    qvwin::JsonValue file;
    ASSERT_TRUE(qvwin::JsonValue::parse(read_file(expected), &file, nullptr));
    ASSERT_NE(file.find("qv_flag"), nullptr);
    EXPECT_EQ(file.find("qv_flag")->dump(true), "false");
    EXPECT_FALSE(qv::settings::get_bool("qv_flag", true));
}

TEST(Settings, UnusableFilesAreKeptAsideBeforeTheFirstSave) {
    const std::string sixteen_mib_object = [] {
        std::string t = "{\"a\":\"";
        t += std::string(SettingsStore::kMaxFileSize - t.size() - 2, 'x');
        return t + "\"}";
    }();
    struct Case {
        const char* name;
        std::string content;
        bool usable;
        std::string a;  // what get_string("a") answers
    };
    const Case cases[] = {
        {"array", "[1,2]", false, "fallback"},
        {"malformed", "{\"a\":", false, "fallback"},
        {"empty", "", false, "fallback"},
        {"byte order mark", "\xEF\xBB\xBF{\"a\":\"x\"}", true, "x"},
        {"exactly 16 MiB", sixteen_mib_object, true, sixteen_mib_object.substr(6, sixteen_mib_object.size() - 8)},
        {"one byte over", sixteen_mib_object + " ", false, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.json");
        ASSERT_TRUE(write_file(path, c.content));
        SettingsStore store = store_at(path);
        EXPECT_EQ(store.get_string("a", "fallback"), c.a);
        EXPECT_TRUE(exists(path));  // reading alone moves nothing
        store.set_bool("n", true);
        if (c.usable) {
            EXPECT_FALSE(exists(path + ".bad"));
            qvwin::JsonValue written;
            ASSERT_TRUE(qvwin::JsonValue::parse(read_file(path), &written, nullptr));
            EXPECT_EQ(written.members.size(), 2u);
            EXPECT_NE(read_file(path).substr(0, 3), "\xEF\xBB\xBF");
        } else {
            EXPECT_EQ(read_file(path + ".bad"), c.content);
            EXPECT_EQ(read_file(path), "{\"n\":true}");
        }
    }
}

TEST(Settings, EarlierKeptFilesAreNotOverwritten) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(write_file(path + ".bad", "first"));
    ASSERT_TRUE(write_file(path, "second"));
    SettingsStore store = store_at(path);
    store.set_number("k", 1);
    EXPECT_EQ(read_file(path + ".bad"), "first");
    EXPECT_EQ(read_file(path + ".bad-2"), "second");
    store.set_number("k", 2);  // kept once only
    EXPECT_FALSE(exists(path + ".bad-3"));
}

TEST(Settings, SomethingOtherThanAFileDoesNotHangAndIsKept) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    SettingsStore store = store_at(path);
    EXPECT_EQ(store.get_number("k", 5), 5);
    store.set_number("k", 6);
    EXPECT_EQ(read_file(path), "{\"k\":6}");
    EXPECT_TRUE(exists(path + ".bad"));
}

TEST(Settings, GettersDoNotConvertBetweenKinds) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(write_file(path, "{\"s\":\"12\",\"b\":1,\"l\":[1,\"a\",null,\"b\"],\"n\":2.5,\"t\":true}"));
    SettingsStore store = store_at(path);
    EXPECT_EQ(store.get_number("s", 7), 7);
    EXPECT_FALSE(store.get_bool("b", false));
    EXPECT_EQ(store.get_string("n", "fb"), "fb");
    EXPECT_EQ(store.get_number("n", 0), 2.5);
    EXPECT_TRUE(store.get_bool("t", false));
    EXPECT_EQ(store.get_string_list("l"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(store.get_string_list("s").empty());
}

TEST(Settings, SettersKeepPlaceInMemoryAndWriteSortedKeys) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(write_file(path, "{\"z\":1,\"a\":2}"));
    SettingsStore store = store_at(path);
    store.set_string("z", "last");
    store.set_string_list("m", {"p", "q"});
    store.set_string_list("e", {});
    {
        auto guard = store.lock();
        ASSERT_EQ(store.root().members.size(), 4u);
        EXPECT_EQ(store.root().members[0].first, "z");
    }
    EXPECT_EQ(read_file(path), "{\"a\":2,\"e\":[],\"m\":[\"p\",\"q\"],\"z\":\"last\"}");
}

TEST(Settings, FailedSaveLeavesTheOldFileAndKeepsTheValueInMemory) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(write_file(path, "{\"k\":\"old\"}"));
    SettingsStore store = store_at(path);
    EXPECT_EQ(store.get_string("k", ""), "old");
    // The temporary file cannot be written: files may not grow past 4 bytes for a moment.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    store.set_string("k", "new");
    const bool saved_ok = store.save().ok();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_signal);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(read_file(path), "{\"k\":\"old\"}");
    EXPECT_EQ(store.get_string("k", ""), "new");
    EXPECT_TRUE(temp_files(dir.path()).empty());
}

// Links planted where the temporary file used to be written never receive the settings.
TEST(Settings, PlantedLinksAtTemporaryNamesAreNotWrittenThrough) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    const std::string victim = dir.file("victim");
    ASSERT_TRUE(write_file(victim, "precious"));
    ASSERT_EQ(::link(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".qv-tmp").c_str()), 0);
    SettingsStore store = store_at(path);
    store.set_string("k", "v");
    EXPECT_TRUE(store.save().ok());
    EXPECT_EQ(read_file(path), "{\"k\":\"v\"}");
    EXPECT_EQ(read_file(victim), "precious");
}

TEST(Settings, CrashWhileWritingLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    const std::string old_text = "{\"keep\":\"me\"}";
    ASSERT_TRUE(write_file(path, old_text));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies (SIGXFSZ) part-way through writing the new settings.
        struct rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        SettingsStore store = store_at(path);
        store.set_string("big", std::string(1 << 20, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The half-written temp file is all that changed; the next start removes it.
    EXPECT_EQ(temp_files(dir.path()).size(), 1u);
    EXPECT_EQ(read_file(path), old_text);

    SettingsStore restarted = store_at(path);
    EXPECT_EQ(restarted.get_string("keep", ""), "me");
    EXPECT_TRUE(temp_files(dir.path()).empty());
    restarted.set_string("after", "crash");
    EXPECT_EQ(read_file(path), "{\"after\":\"crash\",\"keep\":\"me\"}");
    EXPECT_TRUE(temp_files(dir.path()).empty());
}

TEST(Settings, ConcurrentGettersAndSettersAreSafe) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store = store_at(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&store, t] {
            const std::string key = "k" + std::to_string(t);
            for (int i = 0; i < 25; ++i) {
                store.set_number(key.c_str(), i);
                (void)store.get_number("k0", 0);
                (void)store.get_string_list("k1");
            }
        });
    for (std::thread& thread : threads) thread.join();
    qvwin::JsonValue written;
    ASSERT_TRUE(qvwin::JsonValue::parse(read_file(path), &written, nullptr));
    EXPECT_EQ(written.dump(true), "{\"k0\":24,\"k1\":24,\"k2\":24,\"k3\":24}");
}

// Two running copies of the program set values 1,000 times in all: after every save the file is
// one complete settings object, each save that succeeded holds that copy's latest value unless
// the other copy saved after it, and no temporary file is left.
TEST(Settings, TwoProcessesSavingTheSameFileAlwaysLeaveACompleteFile) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    constexpr int kSavesEach = 500;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] != 0) continue;
        const std::string key = "copy" + std::to_string(c);
        SettingsStore store = store_at(path);
        int faults = 0;
        for (int i = 0; i < kSavesEach; ++i) {
            // A value long enough that two interleaved writers would show.
            (void)store.find(key.c_str());  // loads once
            {
                auto guard = store.lock();
                store.root().set(key, qvwin::JsonValue(std::to_string(i) +
                                                       std::string(2000, static_cast<char>('a' + c))));
                store.root().set("writer", qvwin::JsonValue(key));
            }
            if (!store.save().ok()) ++faults;
            // The file holds one copy's whole root: ours with the value just saved, or the
            // other copy's, saved after ours.
            qvwin::JsonValue now;
            const std::string latest = std::to_string(i) + std::string(2000, static_cast<char>('a' + c));
            if (!qvwin::JsonValue::parse(read_file(path), &now, nullptr) ||
                now.kind != qvwin::JsonValue::Object || !now.find("writer")) {
                ++faults;
                continue;
            }
            const qvwin::JsonValue* mine = now.find(key.c_str());
            if (now.find("writer")->text == key && !(mine && mine->text == latest)) ++faults;
        }
        ::_exit(faults == 0 ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    qvwin::JsonValue last;
    ASSERT_TRUE(qvwin::JsonValue::parse(read_file(path), &last, nullptr));
    ASSERT_NE(last.find("writer"), nullptr);
    EXPECT_TRUE(temp_files(dir.path()).empty());
}

TEST(Settings, NoDataFolderKeepsSettingsInMemory) {
    SettingsStore store([] { return std::string(); });
    store.set_bool("k", true);
    EXPECT_TRUE(store.get_bool("k", false));
    EXPECT_TRUE(store.save().ok());
}

TEST(Settings, DataFolderFollowsXdgDataHomeThenHome) {
    TempDir dir;
    const std::string saved_data = std::getenv("XDG_DATA_HOME");
    const std::string saved_home = std::getenv("HOME");
    struct Case {
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::string folder;
    };
    const std::string data = dir.file("data"), home = dir.file("home");
    const Case cases[] = {
        {data.c_str(), home.c_str(), data + "/Quorvel"},
        {"", home.c_str(), home + "/.local/share/Quorvel"},
        {"relative/path", home.c_str(), home + "/.local/share/Quorvel"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(qv::app_data_dir(), c.folder);
        if (!c.folder.empty()) {
            EXPECT_TRUE(exists(c.folder));
            EXPECT_EQ(qv::settings::file_path(), c.folder + "/settings.json");
        } else {
            EXPECT_EQ(qv::settings::file_path(), "");
        }
    }
    ::setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
    ::setenv("HOME", saved_home.c_str(), 1);
}
