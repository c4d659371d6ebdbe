// Fuzz target for the zip reader: archive bytes become entries or a clean error, never a crash,
// a hang or an allocation the archive's real content does not justify (run with an RSS limit).
// An archive that reads under the UCF rules and writes back must read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "idml/package/zip/zip_container.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool ucf : {true, false}) {
        ucf_zip::ReadResult read = ucf_zip::read_archive(bytes, ucf, nullptr);
        if (!read.ok) {
            require(!read.error.empty() && read.entries.empty());
            continue;
        }
        if (!ucf) continue;
        ucf_zip::WriteResult written = ucf_zip::write_idml_archive(read.entries);
        if (!written.ok) continue;  // e.g. a media type other than IDML's
        ucf_zip::ReadResult again = ucf_zip::read_archive(written.bytes, true, nullptr);
        require(again.ok && again.entries.size() == read.entries.size());
        for (std::size_t i = 0; i < again.entries.size(); ++i)
            require(again.entries[i].path == read.entries[i].path &&
                    again.entries[i].data == read.entries[i].data);
    }
    return 0;
}
