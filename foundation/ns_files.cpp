#include "foundation/ns_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/localization.h"
#include "foundation/ns_paths.h"
#include "foundation/string_format.h"
#include "platform/atomic_file.h"

namespace ns {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCannotOpen = "The file \xE2\x80\x9C%@\xE2\x80\x9D could not be opened.";
constexpr const char* kCannotRead = "The file \xE2\x80\x9C%@\xE2\x80\x9D could not be read.";
constexpr const char* kCannotSave = "The file \xE2\x80\x9C%@\xE2\x80\x9D could not be saved.";
constexpr const char* kMissing = "The file \xE2\x80\x9C%@\xE2\x80\x9D doesn\xE2\x80\x99t exist.";

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr double kUnixToReferenceSeconds = 978307200.0;

void fail_with(Error* error, const char* english, const std::string& path) {
    if (!error) return;
    error->localizedDescription =
        stringWithFormat(qv::tr_string(english).c_str(), lastPathComponent(path));
    error->code = 0;
    error->domain.clear();
}

void fail_with_system(Error* error, const std::error_code& ec) {
    if (!error) return;
    error->localizedDescription = ec.message();
    error->code = 0;
    error->domain.clear();
}

}  // namespace

bool read_file_into(const std::string& path, Bytes& bytes, Error* error) {
    const fs::path p = path_from_utf8(path);
    std::error_code ec;
    // Only regular files: a folder would open and report a meaningless size, and a pipe or
    // device could block the caller forever.
    if (!fs::is_regular_file(fs::status(p, ec))) {
        fail_with(error, kCannotOpen, path);
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        fail_with(error, kCannotOpen, path);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) size = 0;
    in.seekg(0, std::ios::beg);
    bytes.assign(static_cast<size_t>(size), 0);
    if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.fail()) {
        bytes.clear();  // zero-filled bytes must never pass for the file's content
        fail_with(error, kCannotRead, path);
        return false;
    }
    return true;
}

Bytes Data::contentsOfFile(const std::string& path) {
    Bytes bytes;
    if (!read_file_into(path, bytes, nullptr)) bytes.clear();
    return bytes;
}

Bytes Data::contentsOfFileWithError(const std::string& path, int, Error* error) {
    Bytes bytes;
    if (!read_file_into(path, bytes, error)) bytes.clear();
    return bytes;
}

bool Data::writeToFile(const Bytes& bytes, const std::string& path, bool atomically,
                       Error* error) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int err = atomically
                        ? platform::replace_file_atomically(path, view)
                        : platform::write_file_synced(path, view);
    if (err != 0) {
        fail_with(error, kCannotSave, path);
        return false;
    }
    return true;
}

Dict FileManager::attributesOfItemAtPath(const std::string& path, Error* error) {
    const fs::path p = path_from_utf8(path);
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    if (ec || !fs::exists(status)) {
        fail_with(error, kMissing, path);
        return {};
    }
    Dict attributes;
    const bool folder = fs::is_directory(status);
    attributes["NSFileType"] = Any(std::string(folder ? "NSFileTypeDirectory" : "NSFileTypeRegular"));
    if (!folder) {
        const std::uintmax_t size = fs::file_size(p, ec);
        if (!ec) attributes["NSFileSize"] = Any(static_cast<unsigned long long>(size));
    }
    const fs::file_time_type written = fs::last_write_time(p, ec);
    if (!ec) {
        const auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
        const double seconds = std::chrono::duration<double>(since_epoch).count();
        attributes["NSFileModificationDate"] = Any(seconds - kUnixToReferenceSeconds);
    }
    return attributes;
}

std::vector<std::string> FileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                Error* error) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path_from_utf8(path), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) fail_with_system(error, ec);
    return names;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                        const Dict*, Error* error) {
    const fs::path p = path_from_utf8(path);
    std::error_code ec;
    if (withIntermediateDirectories)
        fs::create_directories(p, ec);
    else
        fs::create_directory(p, ec);
    if (!ec && !fs::is_directory(p, ec)) ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
        fail_with_system(error, ec);
        return false;
    }
    return true;
}

bool FileManager::fileExistsAtPath(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::status(path_from_utf8(path), ec));
}

std::string temporary_directory() {
    std::error_code ec;
    std::string dir = fs::temp_directory_path(ec).string();
    if (ec || dir.empty()) return "/tmp/";
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

std::string color_profile_directory() { return "/usr/share/color/icc"; }

}  // namespace ns
