#pragma once
// Reading a package file for opening: a file larger than any package the zip reader could accept
// is refused before a byte is read, the rest is read once into the loader's buffer, and running
// out of memory is an error, not the end of the program. Used by document opening.

#include <cstdint>
#include <string>

#include "idml/package/package_scene.h"

namespace idml {

// The largest file that can hold an acceptable package: every loaded entry counts toward the
// inflated-size limit of the zip reader with at least its stored size (deflate grows what it
// cannot compress by a few bytes per 16 KiB), plus room for headers and the central directory.
[[nodiscard]] std::uint64_t max_package_file_bytes();

// Reads the file at `path` into `bytes` (replacing what it held). Refuses what is not a regular
// file, a file over `max_bytes`, and a read that fails or runs out of memory; `bytes` is empty
// then.
[[nodiscard]] LoadResult read_package_file(const std::string& path, std::string& bytes,
                                           std::uint64_t max_bytes = max_package_file_bytes());

// Opens the package file at `path` into `package` (PackageScene::load on its bytes).
[[nodiscard]] LoadResult load_package_file(PackageScene& package, const std::string& path);

}  // namespace idml
