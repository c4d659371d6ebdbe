// Shared main of every test executable. Each process gets its own fresh XDG data, config and
// temporary folders (ctest runs processes in parallel), and takes its locale from the
// environment the way the GTK host does, so LC_ALL=de_DE.UTF-8 runs catch locale-bound numbers.
// The folders go away after a passing run and stay after a failing one.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvrun-XXXXXX";
    const char* made = ::mkdtemp(templ.data());
    std::string root = made ? made : "/tmp";
    for (const char* sub : {"data", "config", "tmp", "home", "cache"})
        ::mkdir((root + "/" + sub).c_str(), 0700);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    ::setenv("HOME", (root + "/home").c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // A failing run keeps its folder: failure messages name the files left there to examine.
    if (made && rc == 0) qv::test::remove_tree(root);
    if (made && rc != 0) std::fprintf(stderr, "test files kept in %s\n", root.c_str());
    return rc;
}
