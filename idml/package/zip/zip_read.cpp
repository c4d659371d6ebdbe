// Reading a zip archive held in memory into entries. The central directory is walked and checked
// first; only then are payloads allocated and inflated, so that a hostile archive is refused
// before it costs memory. Every bounds sum is taken in 64 bits.
#include "idml/package/zip/zip_container.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace ucf_zip {

namespace {

constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kZip64LocatorSig = 0x07064b50;
constexpr std::uint32_t kZip64EndSig = 0x06064b50;

// One central record as walked, before any payload is touched.
struct Walked {
    Entry entry;              // every field but data and original_compressed
    std::uint64_t local = 0;  // local header offset
    std::uint64_t payload = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t uncompressed_size = 0;
    bool load = false;
};

// Finds the end-of-central-directory record; returns its offset or -1.
std::int64_t find_end_record(const std::string& bytes) {
    const std::uint64_t n = bytes.size();
    const std::uint64_t last = std::min<std::uint64_t>(n, 65557);
    std::int64_t nearest = -1;
    for (std::uint64_t i = 22; i <= last; ++i) {
        const std::uint64_t at = n - i;
        if (le32_at(bytes, at) != kEndSig) continue;
        if (nearest < 0) nearest = static_cast<std::int64_t>(at);
        if (i == 22 + std::uint64_t{le16_at(bytes, at + 20)}) return static_cast<std::int64_t>(at);
    }
    return nearest;
}

// Why the loaded entries together expand too far: `inflated` bytes from `compressed` bytes
// (`kind`: "stored" for the sizes in the directory, "used" for what the streams consumed).
std::string total_ratio_problem(std::uint64_t inflated, std::uint64_t compressed,
                                const ReadLimits& limits, const char* kind) {
    if (inflated < limits.ratio_floor || inflated <= limits.max_ratio * compressed) return {};
    return "the archive's entries inflate to " + std::to_string(inflated) + " bytes from " +
           std::to_string(compressed) + " " + kind + " compressed bytes (more than " +
           std::to_string(limits.max_ratio) + " times); refusing a likely zip bomb";
}

bool wanted(const std::vector<std::string>* only_names, const std::string& name) {
    if (!only_names) return true;
    return std::find(only_names->begin(), only_names->end(), name) != only_names->end();
}

}  // namespace

ReadResult read_archive(const std::string& bytes, bool ucf_rules,
                        const std::vector<std::string>* only_names, const ReadLimits& limits) {
    ReadResult result;
    const std::uint64_t n = bytes.size();
    if (n < 22) {
        read_failure(result, "archive too small (" + std::to_string(n) +
                                 " bytes, need at least 22 for an end-of-central-directory record)");
        return result;
    }
    const std::int64_t end_at = find_end_record(bytes);
    if (end_at < 0) {
        read_failure(result, "not a ZIP archive: no end-of-central-directory signature found");
        return result;
    }
    const auto eocd = static_cast<std::uint64_t>(end_at);
    const std::uint16_t disk = le16_at(bytes, eocd + 4);
    const std::uint16_t cd_disk = le16_at(bytes, eocd + 6);
    const std::uint16_t here = le16_at(bytes, eocd + 8);
    const std::uint16_t total = le16_at(bytes, eocd + 10);
    const std::uint32_t cd_size = le32_at(bytes, eocd + 12);
    const std::uint32_t cd_offset = le32_at(bytes, eocd + 16);
    if (disk != 0 || cd_disk != 0 || here != total) {
        read_failure(result, "spanned/multi-disk archives are not supported (disk " +
                                 std::to_string(disk) + ", central directory on disk " +
                                 std::to_string(cd_disk) + ", " + std::to_string(here) + " of " +
                                 std::to_string(total) + " entries here)");
        return result;
    }
    if (total == 0xFFFF || cd_size == 0xFFFFFFFFu || cd_offset == 0xFFFFFFFFu) {
        read_failure(result,
                     "zip64 archives are not supported: the end-of-central-directory record "
                     "carries zip64 markers (entries=" +
                         std::to_string(total) + ", cd size=" + std::to_string(cd_size) +
                         ", cd offset=" + std::to_string(cd_offset) + ")");
        return result;
    }
    if (eocd >= 20 && le32_at(bytes, eocd - 20) == kZip64LocatorSig) {
        read_failure(result,
                     "zip64 archives are not supported: a zip64 end-of-central-directory locator "
                     "is present before the EOCD record");
        return result;
    }
    if (cd_offset >= 4 && std::uint64_t{cd_offset} <= n - 4 &&
        le32_at(bytes, cd_offset) == kZip64EndSig) {
        read_failure(result,
                     "zip64 archives are not supported: a zip64 end-of-central-directory record "
                     "is present at offset " +
                         std::to_string(cd_offset));
        return result;
    }
    if (std::uint64_t{cd_offset} + cd_size > n) {
        read_failure(result, "central directory out of bounds (offset " +
                                 std::to_string(cd_offset) + " + size " + std::to_string(cd_size) +
                                 " > archive size " + std::to_string(n) + ")");
        return result;
    }

    std::vector<Walked> walked;
    walked.reserve(total);
    std::unordered_set<std::string> names;
    names.reserve(total);
    std::uint64_t p = cd_offset;
    for (std::uint32_t i = 0; i < total; ++i) {
        if (n - p < 46 || le32_at(bytes, p) != kCentralSig) {
            read_failure(result, "central directory record #" + std::to_string(i) +
                                     " missing or malformed at offset " + std::to_string(p));
            return result;
        }
        const std::uint16_t made_by = le16_at(bytes, p + 4);
        const std::uint16_t needed = le16_at(bytes, p + 6);
        const std::uint16_t flags = le16_at(bytes, p + 8);
        const std::uint16_t method = le16_at(bytes, p + 10);
        const std::uint16_t time = le16_at(bytes, p + 12);
        const std::uint16_t date = le16_at(bytes, p + 14);
        const std::uint32_t crc = le32_at(bytes, p + 16);
        const std::uint32_t csize = le32_at(bytes, p + 20);
        const std::uint32_t usize = le32_at(bytes, p + 24);
        const std::uint16_t name_len = le16_at(bytes, p + 28);
        const std::uint16_t extra_len = le16_at(bytes, p + 30);
        const std::uint16_t comment_len = le16_at(bytes, p + 32);
        const std::uint16_t disk_start = le16_at(bytes, p + 34);
        const std::uint16_t internal = le16_at(bytes, p + 36);
        const std::uint32_t external = le32_at(bytes, p + 38);
        const std::uint32_t local = le32_at(bytes, p + 42);
        const std::uint64_t record_end = p + 46 + name_len + extra_len + comment_len;
        if (record_end > n) {
            read_failure(result, "central directory record #" + std::to_string(i) +
                                     " runs past the end of the archive");
            return result;
        }
        std::string name = bytes.substr(p + 46, name_len);
        const std::string q = quoted(name);
        if (flags & 0x41) {
            read_failure(result, "encrypted archives are not supported: entry " + q +
                                     " has the encryption flag set (flags " + hex32(flags) + ")");
            return result;
        }
        if (flags & 0x20) {
            read_failure(result, "patched-data entries are not supported: entry " + q);
            return result;
        }
        if (flags & 0x2000) {
            read_failure(result, "masked central directories are not supported: entry " + q);
            return result;
        }
        if (method != 0 && method != 8) {
            read_failure(result, "unsupported compression method " + std::to_string(method) +
                                     " for entry " + q +
                                     " (only Stored=0 and Deflate=8 are supported)");
            return result;
        }
        if (csize == 0xFFFFFFFFu || usize == 0xFFFFFFFFu || local == 0xFFFFFFFFu ||
            disk_start == 0xFFFF) {
            read_failure(result, "zip64 archives are not supported: entry " + q +
                                     " uses zip64 sentinel sizes/offsets (0xFFFFFFFF)");
            return result;
        }
        std::string central_extra = bytes.substr(p + 46 + name_len, extra_len);
        if (has_zip64_extra(central_extra)) {
            read_failure(result, "zip64 archives are not supported: entry " + q +
                                     " carries a zip64 extended-information extra field "
                                     "(version needed " +
                                     std::to_string(needed) + ")");
            return result;
        }
        if (needed >= 45) {
            read_failure(result, "entry " + q + " needs ZIP version " + std::to_string(needed) +
                                     " (>= 4.5); only version 2.0 features (Stored/Deflate, no "
                                     "zip64) are supported");
            return result;
        }
        if (std::uint64_t{local} > n || n - local < 30 || le32_at(bytes, local) != kLocalSig) {
            read_failure(result, "entry " + q + ": no local file header at offset " +
                                     std::to_string(local));
            return result;
        }
        const std::uint16_t local_name_len = le16_at(bytes, std::uint64_t{local} + 26);
        const std::uint16_t local_extra_len = le16_at(bytes, std::uint64_t{local} + 28);
        const std::uint64_t payload = std::uint64_t{local} + 30 + local_name_len + local_extra_len;
        if (payload > n || csize > n - payload) {
            read_failure(result, "entry " + q + ": payload runs past the end of the archive");
            return result;
        }
        const std::string local_name = bytes.substr(std::uint64_t{local} + 30, local_name_len);
        if (local_name != name) {
            read_failure(result, "entry " + q + ": local header name " + quoted(local_name) +
                                     " disagrees with the central directory");
            return result;
        }
        if (std::string problem = entry_name_problem(name); !problem.empty()) {
            read_failure(result, problem);
            return result;
        }
        if (!names.insert(name).second) {
            read_failure(result, "duplicate entry path " + q);
            return result;
        }
        std::string local_extra =
            bytes.substr(std::uint64_t{local} + 30 + local_name_len, local_extra_len);
        if (ucf_rules && i == 0) {
            if (name != "mimetype") {
                read_failure(result, "not a UCF package: first entry is " + q + ", expected " +
                                         quoted("mimetype"));
                return result;
            }
            if (method != 0) {
                read_failure(result, "not a UCF package: the " + quoted("mimetype") +
                                         " entry must be Stored (method 0), found method " +
                                         std::to_string(method));
                return result;
            }
            if (!local_extra.empty() || !central_extra.empty()) {
                read_failure(result, "not a UCF package: the " + quoted("mimetype") +
                                         " entry must have a zero-length extra field (found " +
                                         std::to_string(local_extra.size()) + " bytes local / " +
                                         std::to_string(central_extra.size()) +
                                         " bytes central)");
                return result;
            }
        }
        if (method == 0 && csize != usize) {
            read_failure(result, "entry " + q + ": Stored entry has compressed size " +
                                     std::to_string(csize) + " but uncompressed size " +
                                     std::to_string(usize));
            return result;
        }

        Walked w;
        w.entry.path = std::move(name);
        w.entry.compression = method == 8 ? Compression::Deflate : Compression::Stored;
        w.entry.crc32 = crc;
        w.entry.dos_time = time;
        w.entry.dos_date = date;
        w.entry.flags = flags;
        w.entry.version_made_by = made_by;
        w.entry.version_needed = needed;
        w.entry.internal_attributes = internal;
        w.entry.external_attributes = external;
        w.entry.local_extra = std::move(local_extra);
        w.entry.central_extra = std::move(central_extra);
        w.local = local;
        w.payload = payload;
        w.compressed_size = csize;
        w.uncompressed_size = usize;
        w.entry.name_as_read = true;
        w.load = wanted(only_names, w.entry.path);
        walked.push_back(std::move(w));
        p = record_end;
    }

    // Names that read safely but could not be created: kept, and listed for the caller.
    {
        std::unordered_map<std::string, const std::string*> folded;
        folded.reserve(walked.size());
        for (const Walked& w : walked) {
            const std::string& name = w.entry.path;
            if (std::string problem = entry_name_creation_problem(name); !problem.empty())
                result.name_notes.push_back(problem);
            auto [at, fresh] = folded.emplace(case_folded(name), &name);
            if (!fresh) result.name_notes.push_back(case_clash(name, *at->second));
        }
    }

    // Entries may not share bytes with each other or with the central directory: overlapping
    // entries are how small archives are made to inflate to enormous sizes.
    {
        std::vector<const Walked*> by_offset;
        by_offset.reserve(walked.size());
        for (const Walked& w : walked) by_offset.push_back(&w);
        std::sort(by_offset.begin(), by_offset.end(),
                  [](const Walked* a, const Walked* b) { return a->local < b->local; });
        const std::uint64_t cd_end = std::uint64_t{cd_offset} + cd_size;
        for (std::size_t k = 0; k < by_offset.size(); ++k) {
            const Walked& w = *by_offset[k];
            const std::uint64_t end = w.payload + w.compressed_size;
            if (k + 1 < by_offset.size() && by_offset[k + 1]->local < end) {
                read_failure(result, "entry " + quoted(by_offset[k + 1]->entry.path) +
                                         " overlaps entry " + quoted(w.entry.path) +
                                         " in the archive");
                return result;
            }
            if (cd_size > 0 && w.local < cd_end && end > cd_offset) {
                read_failure(result, "entry " + quoted(w.entry.path) +
                                         " overlaps the central directory");
                return result;
            }
        }
    }

    // Bound what will be inflated before anything is allocated.
    std::uint64_t declared_total = 0, stored_total = 0;
    for (const Walked& w : walked) {
        if (!w.load) continue;
        declared_total += w.uncompressed_size;
        stored_total += w.compressed_size;
        if (w.entry.compression != Compression::Deflate) continue;
        if (w.uncompressed_size >= limits.ratio_floor &&
            w.uncompressed_size > limits.max_ratio * w.compressed_size) {
            read_failure(result, "entry " + quoted(w.entry.path) + " would inflate " +
                                     std::to_string(w.uncompressed_size) + " bytes from " +
                                     std::to_string(w.compressed_size) +
                                     " stored bytes (more than " +
                                     std::to_string(limits.max_ratio) +
                                     " times); refusing a likely zip bomb");
            return result;
        }
    }
    if (declared_total > limits.max_total_inflated) {
        read_failure(result, "the archive would inflate to " + std::to_string(declared_total) +
                                 " bytes, over the limit of " +
                                 std::to_string(limits.max_total_inflated) +
                                 " bytes; refusing a likely zip bomb");
        return result;
    }
    if (std::string problem = total_ratio_problem(declared_total, stored_total, limits, "stored");
        !problem.empty()) {
        read_failure(result, problem);
        return result;
    }

    result.entries.reserve(walked.size());
    std::uint64_t inflated_total = 0, used_total = 0;
    for (Walked& w : walked) {
        Entry& e = w.entry;
        if (w.load) {
            try {
                e.original_compressed = bytes.substr(w.payload, w.compressed_size);
                if (e.compression == Compression::Stored) e.data = e.original_compressed;
            } catch (const std::bad_alloc&) {
                read_failure(result, "entry " + quoted(e.path) + ": out of memory");
                return result;
            }
            std::uint64_t used = e.original_compressed.size();
            if (e.compression == Compression::Deflate) {
                std::string error;
                if (!inflate_raw(e.original_compressed, w.uncompressed_size, e.data, error,
                                 &limits, &used)) {
                    read_failure(result, "entry " + quoted(e.path) + ": " + error);
                    return result;
                }
            }
            inflated_total += e.data.size();
            used_total += used;
            if (std::string problem = total_ratio_problem(inflated_total, used_total, limits,
                                                          "used");
                !problem.empty()) {
                read_failure(result, problem);
                return result;
            }
            const std::uint32_t computed = entry_crc32(e.data);
            if (computed != e.crc32) {
                read_failure(result, "entry " + quoted(e.path) + ": CRC-32 mismatch (header " +
                                         hex32(e.crc32) + ", computed " + hex32(computed) + ")");
                return result;
            }
        }
        result.entries.push_back(std::move(e));
    }
    result.ok = true;
    return result;
}

}  // namespace ucf_zip
