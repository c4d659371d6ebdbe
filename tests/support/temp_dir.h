#pragma once
// Test helpers: a temporary folder removed when it goes out of scope, and the locations of the
// shared real-document fixtures. Used by every test executable.

#include <string>

namespace qv::test {

// Owns a fresh folder under $TMPDIR; removes it (recursively) on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Writes bytes to a file, replacing it; false on failure.
bool write_file(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when missing.
std::string read_file(const std::string& path);

// The folder of IDML files written by other layout programs, or "" when it is not present.
// Acceptance tests skip when it is empty.
std::string real_idml_dir();

// Removes a folder tree; used by TempDir and by the test main at exit.
void remove_tree(const std::string& path);

}  // namespace qv::test
