#pragma once
// The one zip reader and writer of the program: IDML packages and EPUB files (UCF containers) and
// ordinary zip archives, held whole in memory. Stored and Deflate entries, 32-bit sizes only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ucf_zip {

enum class Compression : std::int32_t { Stored = 0, Deflate = 1 };

// One archive entry. When `original_compressed` is not empty, `crc32` is the CRC-32 of `data` and
// `original_compressed` is the stored form of exactly that `data`; a caller that changes `data`
// must clear `original_compressed`.
struct Entry {
    std::string path;
    std::string data;
    Compression compression = Compression::Deflate;
    std::string original_compressed;
    std::uint32_t crc32 = 0;
    std::uint32_t dos_time = 0;
    std::uint32_t dos_date = 0;  // 0 means unset
    std::uint16_t flags = 0;
    std::string local_extra;
    std::string central_extra;
    std::uint16_t version_made_by = 20;
    std::uint16_t version_needed = 20;
    std::uint16_t internal_attributes = 0;
    std::uint32_t external_attributes = 0;
    // Set by the reader: the name came from an archive, so it is written back as it stands even
    // where a new entry could not take it (see entry_name_creation_problem).
    bool name_as_read = false;
};

struct ReadResult {
    bool ok = false;
    std::string error;
    std::vector<Entry> entries;  // central-directory order; empty on failure
    // Names that read safely but that no new entry or extracted file may take, one line each.
    std::vector<std::string> name_notes;
};

struct WriteResult {
    bool ok = false;
    std::string error;
    std::string bytes;  // empty on failure
};

// What the writer keeps of each written entry to emit the central directory.
struct CentralRecord {
    std::uint32_t local_header_offset = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t uncompressed_size = 0;
    std::uint16_t method = 0;
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0;
    std::uint16_t flags = 0;
    std::uint16_t version_needed = 0;
    std::uint16_t version_made_by = 0;
    std::uint16_t internal_attributes = 0;
    std::uint32_t external_attributes = 0;
};

// Guards against archives built to exhaust memory: the declared uncompressed sizes of the entries
// being loaded may not add up past `max_total_inflated`; an entry of at least `ratio_floor`
// bytes may not expand more than `max_ratio` times its stored size, nor more than that many
// times the compressed bytes its stream actually uses (checked while inflating); and the same
// ratio holds for all loaded entries together, so that many entries just under the floor do not
// add up to a bomb.
struct ReadLimits {
    std::uint64_t max_total_inflated = std::uint64_t{2} << 30;  // 2 GiB
    std::uint64_t max_ratio = 500;  // deflate tops out near 1032:1; real parts stay far below
    std::uint64_t ratio_floor = std::uint64_t{1} << 20;  // 1 MiB
};

// Offsets are 32-bit and 0xFFFFFFFF marks zip64, so no local header, central directory or end
// record may start past `max_offset`. Lowered only by tests.
struct WriteLimits {
    std::uint64_t max_offset = 0xFFFFFFFEu;
};

inline constexpr const char* kIdmlMediaType = "application/vnd.adobe.indesign-idml-package";
inline constexpr const char* kEpubMediaType = "application/epub+zip";

[[nodiscard]] ReadResult read_archive(const std::string& bytes, bool ucf_rules,
                                      const std::vector<std::string>* only_names,
                                      const ReadLimits& limits = {});
[[nodiscard]] WriteResult write_archive(const std::vector<Entry>& entries,
                                        const std::string& media_type,
                                        const WriteLimits& limits = {});
[[nodiscard]] WriteResult write_idml_archive(const std::vector<Entry>& entries);
[[nodiscard]] WriteResult write_epub_archive(const std::vector<Entry>& entries);

[[nodiscard]] bool deflate_raw(const std::string& data, std::string& out, std::string& error);
[[nodiscard]] bool inflate_raw(const std::string& compressed, std::uint64_t declared_size,
                               std::string& out, std::string& error);
// The same, refusing once the output passes `guard`'s floor and ratio against the compressed
// bytes used so far (null: no ratio check); `consumed` (when given) gets the compressed bytes the
// stream used. Output memory grows with the output, bounded by the declared size.
[[nodiscard]] bool inflate_raw(const std::string& compressed, std::uint64_t declared_size,
                               std::string& out, std::string& error, const ReadLimits* guard,
                               std::uint64_t* consumed);
[[nodiscard]] std::uint32_t entry_crc32(const std::string& bytes);

// Little-endian readers; the caller guarantees the bytes are there.
[[nodiscard]] std::uint16_t le16_at(const std::string& bytes, std::size_t offset);
[[nodiscard]] std::uint32_t le32_at(const std::string& bytes, std::size_t offset);

// Message helpers: 'text', and "0x%08x".
[[nodiscard]] std::string quoted(const std::string& text);
[[nodiscard]] std::string hex32(std::uint32_t value);
void read_failure(ReadResult& result, const std::string& message);
void write_failure(WriteResult& result, const std::string& message);

// True when an extra field holds a zip64 extended-information record (header ID 0x0001).
[[nodiscard]] bool has_zip64_extra(const std::string& extra);

// Why an entry name may not be read, written or turned into a file path: empty when it is safe.
// Refused: the empty name, a backslash, a NUL byte, a leading "/", a drive prefix ("C:"), an
// empty, "." or ".." segment (a trailing "/" of a folder entry is allowed). Everything that
// writes entries to disk checks names with this too.
[[nodiscard]] std::string entry_name_problem(const std::string& name);

// Why a name may not be given to a new entry or to an extracted file, though an archive that
// holds it can be read: entry_name_problem, then bytes that are not UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included) and control characters. Empty when fine.
[[nodiscard]] std::string entry_name_creation_problem(const std::string& name);

// The name with every byte outside printable ASCII shown as \xNN, for messages.
[[nodiscard]] std::string shown_name(const std::string& name);

// The name folded to lower case (ASCII letters only), to find names that differ only in case,
// and the message for two such names.
[[nodiscard]] std::string case_folded(const std::string& name);
[[nodiscard]] std::string case_clash(const std::string& name, const std::string& earlier);

}  // namespace ucf_zip
