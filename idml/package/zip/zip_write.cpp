// Writing entries into a UCF zip archive in memory. Entries that carry the compressed bytes they
// were read with are written back with exactly those bytes; others are deflated afresh.
#include "idml/package/zip/zip_container.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace ucf_zip {

namespace {

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string offset_refusal(const std::string& where, std::uint64_t offset) {
    return "the archive would pass 4 GiB " + where + " (offset " + std::to_string(offset) +
           "); zip64 is not supported";
}

}  // namespace

WriteResult write_archive(const std::vector<Entry>& entries, const std::string& media_type,
                          const WriteLimits& limits) {
    WriteResult result;
    const std::string mimetype = quoted("mimetype");
    if (entries.empty()) {
        write_failure(result, "cannot write an empty archive: entry 0 must be " + mimetype);
        return result;
    }
    if (entries.size() > 65535) {
        write_failure(result, "too many entries (" + std::to_string(entries.size()) +
                                  "); the non-zip64 limit is 65535");
        return result;
    }
    const Entry& first = entries[0];
    if (first.path != "mimetype") {
        write_failure(result, "entry 0 must be " + mimetype + ", got " + quoted(first.path));
        return result;
    }
    if (first.compression != Compression::Stored) {
        write_failure(result, "the " + mimetype + " entry must be Stored (method 0)");
        return result;
    }
    if (first.data != media_type) {
        write_failure(result, "the " + mimetype + " entry payload must be the " +
                                  std::to_string(media_type.size()) + "-byte string " +
                                  quoted(media_type) + " (got " +
                                  std::to_string(first.data.size()) + " bytes)");
        return result;
    }

    // Validation; the CRC of every entry is computed here once and reused when writing.
    std::vector<std::uint32_t> crcs;
    crcs.reserve(entries.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    // A name read from an archive goes back as it was; a new one must be one that any system
    // can extract, and may not differ from another only in case.
    std::unordered_map<std::string, const Entry*> folded;
    folded.reserve(entries.size());
    for (const Entry& e : entries) {
        if (e.path.size() > 65535) {
            write_failure(result, "entry path too long: " + quoted(e.path));
            return result;
        }
        std::string problem =
            e.name_as_read ? entry_name_problem(e.path) : entry_name_creation_problem(e.path);
        if (!problem.empty()) {
            write_failure(result, problem);
            return result;
        }
        auto [at, fresh] = folded.emplace(case_folded(e.path), &e);
        if (!fresh && at->second->path != e.path &&
            !(e.name_as_read && at->second->name_as_read)) {
            write_failure(result, case_clash(e.path, at->second->path));
            return result;
        }
        if (!seen.insert(e.path).second) {
            write_failure(result, "duplicate entry path " + quoted(e.path));
            return result;
        }
        if (e.data.size() > 0xFFFFFFFFu) {
            write_failure(result,
                          "entry " + quoted(e.path) + " is larger than 4 GiB; zip64 is not supported");
            return result;
        }
        crcs.push_back(entry_crc32(e.data));
        if (!e.original_compressed.empty()) {
            if (e.original_compressed.size() > 0xFFFFFFFFu) {
                write_failure(result, "entry " + quoted(e.path) +
                                          " has a compressed blob larger than 4 GiB; zip64 is "
                                          "not supported");
                return result;
            }
            if (crcs.back() != e.crc32) {
                write_failure(result, "entry " + quoted(e.path) +
                                          " supplies original_compressed but its CRC-32 does not "
                                          "match its bytes; drop the blob when the content "
                                          "changes");
                return result;
            }
        }
    }

    std::vector<CentralRecord> records;
    records.reserve(entries.size());
    try {
        std::string out;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (out.size() > limits.max_offset) {
                write_failure(result, offset_refusal("at entry " + quoted(e.path), out.size()));
                return result;
            }
            CentralRecord rec;
            rec.local_header_offset = static_cast<std::uint32_t>(out.size());
            rec.crc32 = crcs[i];
            if (e.dos_date == 0) {
                rec.dos_date = 0x5821;
                rec.dos_time = 0x0021;
            } else {
                rec.dos_date = static_cast<std::uint16_t>(e.dos_date);
                rec.dos_time = static_cast<std::uint16_t>(e.dos_time);
            }
            std::string fresh;
            const std::string* payload = nullptr;
            if (i == 0) {
                rec.method = 0;
                payload = &e.data;
                rec.flags = e.original_compressed.empty()
                                ? 0x0800
                                : static_cast<std::uint16_t>(e.flags & ~0x0008);
            } else if (!e.original_compressed.empty() ||
                       (e.compression == Compression::Stored && e.data.empty())) {
                // An empty Stored entry (a folder entry) is its own stored form: keep it Stored.
                rec.method = e.compression == Compression::Deflate ? 8 : 0;
                payload = &e.original_compressed;
                rec.flags = static_cast<std::uint16_t>(e.flags & ~0x0008);
            } else {
                std::string error;
                if (!deflate_raw(e.data, fresh, error)) {
                    write_failure(result, "entry " + quoted(e.path) + ": " + error);
                    return result;
                }
                rec.method = 8;
                payload = &fresh;
                rec.flags = 0x0800;
            }
            if (payload->size() > 0xFFFFFFFFu) {
                write_failure(result, "entry " + quoted(e.path) +
                                          " has a compressed blob larger than 4 GiB; zip64 is "
                                          "not supported");
                return result;
            }
            rec.compressed_size = static_cast<std::uint32_t>(payload->size());
            rec.uncompressed_size = static_cast<std::uint32_t>(e.data.size());
            rec.version_needed =
                rec.method == 8 && e.version_needed < 20 ? std::uint16_t{20} : e.version_needed;
            rec.version_made_by = e.version_made_by;
            rec.internal_attributes = e.internal_attributes;
            rec.external_attributes = e.external_attributes;
            const std::string empty;
            const std::string& local_extra = i == 0 ? empty : e.local_extra;
            if (i != 0 && (e.local_extra.size() > 65535 || e.central_extra.size() > 65535)) {
                write_failure(result, "entry " + quoted(e.path) +
                                          " has an extra field longer than 65535 bytes");
                return result;
            }
            put32(out, 0x04034b50);
            put16(out, rec.version_needed);
            put16(out, rec.flags);
            put16(out, rec.method);
            put16(out, rec.dos_time);
            put16(out, rec.dos_date);
            put32(out, rec.crc32);
            put32(out, rec.compressed_size);
            put32(out, rec.uncompressed_size);
            put16(out, static_cast<std::uint32_t>(e.path.size()));
            put16(out, static_cast<std::uint32_t>(local_extra.size()));
            out += e.path;
            out += local_extra;
            out += *payload;
            records.push_back(rec);
        }
        const std::uint64_t cd_offset = out.size();
        if (cd_offset > limits.max_offset) {
            write_failure(result, offset_refusal("before the central directory", cd_offset));
            return result;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            const CentralRecord& rec = records[i];
            const std::string empty;
            const std::string& central_extra = i == 0 ? empty : e.central_extra;
            put32(out, 0x02014b50);
            put16(out, rec.version_made_by);
            put16(out, rec.version_needed);
            put16(out, rec.flags);
            put16(out, rec.method);
            put16(out, rec.dos_time);
            put16(out, rec.dos_date);
            put32(out, rec.crc32);
            put32(out, rec.compressed_size);
            put32(out, rec.uncompressed_size);
            put16(out, static_cast<std::uint32_t>(e.path.size()));
            put16(out, static_cast<std::uint32_t>(central_extra.size()));
            put16(out, 0);  // comment length
            put16(out, 0);  // disk number start
            put16(out, rec.internal_attributes);
            put32(out, rec.external_attributes);
            put32(out, rec.local_header_offset);
            out += e.path;
            out += central_extra;
        }
        const std::uint64_t cd_size = out.size() - cd_offset;
        if (out.size() > limits.max_offset) {
            write_failure(result, offset_refusal("after the central directory", out.size()));
            return result;
        }
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<std::uint32_t>(entries.size()));
        put16(out, static_cast<std::uint32_t>(entries.size()));
        put32(out, static_cast<std::uint32_t>(cd_size));
        put32(out, static_cast<std::uint32_t>(cd_offset));
        put16(out, 0);
        result.bytes = std::move(out);
    } catch (const std::bad_alloc&) {
        write_failure(result, "out of memory while writing the archive");
        return result;
    }
    result.ok = true;
    result.error.clear();
    return result;
}

WriteResult write_idml_archive(const std::vector<Entry>& entries) {
    return write_archive(entries, kIdmlMediaType);
}

WriteResult write_epub_archive(const std::vector<Entry>& entries) {
    return write_archive(entries, kEpubMediaType);
}

}  // namespace ucf_zip
