// Writing a package back: unchanged parts go out with the bytes (and compressed bytes) they were
// read with, changed parts are serialised from their trees; snapshots for recovery checkpoints.
#include "idml/package/package_scene.h"

#include <algorithm>
#include <new>

namespace idml {

namespace {

void copy_metadata(const PackagePart& part, ucf_zip::Entry& e) {
    e.path = part.path;
    e.compression = part.compression;
    e.dos_time = part.dos_time;
    e.dos_date = part.dos_date;
    e.flags = part.flags;
    e.local_extra = part.local_extra;
    e.central_extra = part.central_extra;
    e.version_made_by = part.version_made_by;
    e.version_needed = part.version_needed;
    e.internal_attributes = part.internal_attributes;
    e.external_attributes = part.external_attributes;
    e.name_as_read = part.name_as_read;
}

// The part as it was read or given: its bytes, CRC and stored compressed bytes.
ucf_zip::Entry verbatim_entry(const PackagePart& part) {
    ucf_zip::Entry e;
    copy_metadata(part, e);
    e.data = part.bytes;
    e.crc32 = part.crc32;
    e.original_compressed = part.original_compressed;
    return e;
}

}  // namespace

ucf_zip::Entry part_archive_entry(const PackagePart& part, const svgscene::Node& root,
                                  bool root_given, bool defer_crc, bool* crc_pending_out) {
    if (crc_pending_out) *crc_pending_out = false;
    if (part.state != PartState::Parsed) return verbatim_entry(part);
    std::string text = root.to_xml();
    if (!root_given && !part.changed && text == part.bytes) return verbatim_entry(part);
    ucf_zip::Entry e;
    copy_metadata(part, e);
    if (defer_crc) {
        if (crc_pending_out) *crc_pending_out = true;
    } else {
        e.crc32 = ucf_zip::entry_crc32(text);
    }
    // Text that came back to what was read still reuses the stored compressed bytes.
    if (text == part.bytes) e.original_compressed = part.original_compressed;
    e.data = std::move(text);
    return e;
}

SerializeResult write_package_archive(const std::vector<ucf_zip::Entry>& entries) {
    if (entries.empty()) return {false, "idml: cannot write a package with no parts", {}};
    auto w = ucf_zip::write_idml_archive(entries);
    if (!w.ok) return {false, w.error, {}};
    return {true, {}, std::move(w.bytes)};
}

namespace {

// The package's entries in package order. With `verified_unchanged` the caller has just seen
// every Parsed part serialise to its bytes unchanged, so all parts go verbatim without a
// second serialisation.
SerializeResult write_parts(const PartTable& table, bool verified_unchanged) try {
    std::vector<ucf_zip::Entry> entries;
    entries.reserve(table.order.size());
    std::string scratch;
    for (std::int32_t index : table.order) {
        const PackagePart& p = table.parts[static_cast<std::size_t>(index)];
        if (p.removed) continue;
        // An unchanged part that still writes back its bytes goes verbatim; only the text of a
        // part that differs is kept.
        if (verified_unchanged ||
            (p.state == PartState::Parsed && !p.changed &&
             writes_back(p.document.root, p.bytes, scratch))) {
            entries.push_back(verbatim_entry(p));
        } else {
            entries.push_back(part_archive_entry(p, p.document.root, false, false, nullptr));
        }
    }
    return write_package_archive(entries);
} catch (const std::bad_alloc&) {
    return {false, "idml: out of memory while writing the package", {}};
}

}  // namespace

SerializeResult PackageScene::serialize() const { return write_parts(table, false); }

bool PackageScene::needs_validation() const {
    std::string scratch;
    return std::any_of(table.parts.begin(), table.parts.end(), [&](const PackagePart& p) {
        // A removal since the last save can leave references to the removed part behind.
        if (p.removed) return p.changed;
        return p.state == PartState::Parsed &&
               (p.changed || !writes_back(p.document.root, p.bytes, scratch));
    });
}

SerializeResult PackageScene::serialize_checked(std::vector<ValidationFinding>* findings_out) {
    if (findings_out) findings_out->clear();
    if (!needs_validation()) return write_parts(table, true);
    auto findings = findings_for_save();
    const bool refuse = has_errors(findings);
    std::string refusal = refuse ? save_refusal_text(findings, 4) : std::string();
    if (findings_out) *findings_out = std::move(findings);
    if (refuse) return {false, std::move(refusal), {}};
    return serialize();
}

std::vector<SnapshotEntry> PackageScene::capture_entries(
    const std::vector<RootOverride>* overrides) const {
    std::vector<SnapshotEntry> out;
    out.reserve(table.parts.size());
    for (std::int32_t index : table.order) {
        const PackagePart& p = table.parts[static_cast<std::size_t>(index)];
        if (p.removed) continue;
        const svgscene::Node* root = &p.document.root;
        bool given = false;
        if (overrides && p.state == PartState::Parsed) {
            for (const auto& [i, node] : *overrides) {
                if (i == index && node) {
                    root = node;
                    given = true;
                }
            }
        }
        SnapshotEntry s;
        s.entry = part_archive_entry(p, *root, given, true, &s.crc_pending);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<SnapshotEntry> PackageScene::capture_entries_live(const std::vector<int>& parts) {
    std::vector<RootOverride> overrides;
    for (int index : parts) {
        svgscene::Scene* s = scene(index);
        if (!s) continue;
        const bool seen = std::any_of(overrides.begin(), overrides.end(),
                                      [&](const RootOverride& o) { return o.first == index; });
        if (!seen) overrides.emplace_back(index, &s->document.root);
    }
    return capture_entries(&overrides);
}

SerializeResult write_snapshot(const PackageSnapshot& snapshot) {
    std::vector<ucf_zip::Entry> entries;
    entries.reserve(snapshot.entries.size());
    for (const SnapshotEntry& s : snapshot.entries) {
        entries.push_back(s.entry);
        if (s.crc_pending) entries.back().crc32 = ucf_zip::entry_crc32(entries.back().data);
    }
    return write_package_archive(entries);
}

}  // namespace idml
