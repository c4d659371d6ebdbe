#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qv::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvtest-XXXXXX";
    if (char* made = ::mkdtemp(templ.data())) path_ = made;
}

TempDir::~TempDir() {
    if (!path_.empty()) remove_tree(path_);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string real_idml_dir() {
#ifdef QV_FIXTURE_DIR
    std::error_code ec;
    std::string dir = std::string(QV_FIXTURE_DIR) + "/idml";
    if (fs::is_directory(dir, ec)) return dir;
#endif
    return {};
}

void remove_tree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

}  // namespace qv::test
