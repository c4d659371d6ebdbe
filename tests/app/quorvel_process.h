#pragma once
// Runs the built quorvel as a user would, for the tests of the command-line modes: its exit code
// and what it wrote to standard output and standard error.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qv::test {

struct QuorvelOutcome {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Standard output and error pass through files in `dir`. In a sanitizer build, undefined
// behaviour in quorvel stops it with an error exit rather than a line nobody reads.
inline QuorvelOutcome run_quorvel(const std::vector<std::string>& args, const TempDir& dir) {
    ::setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 0);
    std::string command = shell_quoted(QUORVEL_BINARY);
    for (const auto& a : args) command += " " + shell_quoted(a);
    command += " >" + shell_quoted(dir.file("stdout")) + " 2>" + shell_quoted(dir.file("stderr"));
    const int status = std::system(command.c_str());
    QuorvelOutcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = slurp(dir.file("stdout"));
    o.err = slurp(dir.file("stderr"));
    return o;
}

}  // namespace qv::test
