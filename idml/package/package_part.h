#pragma once
// The part table of an opened IDML package: each part with its state, stored tree, bytes and
// archive metadata, the package order and what loading found. Built by loading, read by every
// layer through idml::PackageScene, written back by serialization.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "idml/package/validation/package_validation.h"
#include "idml/package/zip/zip_container.h"
#include "svgscene/core/node.h"

namespace idml {

// How a part is held.
enum class PartState : std::int32_t {
    Parsed = 0,       // an editable tree that serialises back to exactly the bytes read
    Quarantined = 1,  // XML that does not survive a round trip: kept verbatim, never edited
    Binary = 2,       // not XML: kept as bytes
};

[[nodiscard]] const char* part_state_name(PartState state);

// The kind of a part, derived from its path; orders the package.
enum class PartKind : std::int32_t {
    Mimetype = 0,
    Designmap = 1,
    MetaInf = 2,
    Resources = 3,
    Tags = 4,
    MasterSpread = 5,
    Spread = 6,
    Story = 7,
    BackingStory = 8,
    Mapping = 9,
    Other = 10,
};

// One part. Fields from `original_compressed` to `external_attributes` mirror ucf_zip::Entry.
struct PackagePart {
    std::string path;
    PartState state = PartState::Binary;
    svgscene::Document document;  // stored tree; empty unless Parsed
    std::string bytes;            // uncompressed payload
    std::string original_compressed;
    std::uint32_t crc32 = 0;
    std::uint16_t flags = 0;
    std::uint32_t dos_time = 0;
    std::uint32_t dos_date = 0;
    ucf_zip::Compression compression = ucf_zip::Compression::Deflate;
    std::string local_extra;
    std::string central_extra;
    std::uint16_t version_made_by = 20;
    std::uint16_t version_needed = 20;
    std::uint16_t internal_attributes = 0;
    std::uint32_t external_attributes = 0;
    bool name_as_read = false;  // the path came from the opened archive (ucf_zip::Entry)
    bool changed = false;
    bool removed = false;

    // Replaces the bytes of a Binary part; the writer then compresses them afresh.
    void set_bytes(const std::string& new_bytes);
};

// What loading found.
struct LoadReport {
    std::vector<std::string> notes;
    std::vector<std::string> quarantined;
    std::vector<std::string> damaged;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
    std::uint32_t infos = 0;
    std::uint32_t part_count = 0;
    std::uint32_t parsed_count = 0;
    std::uint32_t quarantined_count = 0;
    std::uint32_t binary_count = 0;
    bool has_container = false;
    bool has_manifest = false;
    std::string designmap_path;
    std::string dom_version;
    std::int32_t dom_version_number = 0;
    // The validation of the package as it was read. A save refuses only the Errors that were not
    // already here, or whose element was edited since.
    std::vector<ValidationFinding> findings;
};

// The parts of a package in table order (indexes are stable: parts are only appended), the
// lazily built path index, the package order and the designmap index.
struct PartTable {
    std::vector<PackagePart> parts;
    std::unordered_map<std::string, std::int32_t> path_index;
    std::vector<std::int32_t> order;
    std::int32_t designmap = -1;
    LoadReport report;

    // The index of the part with exactly that path, removed or not; -1 when none. When two
    // parts share a path the lower index wins.
    [[nodiscard]] std::int32_t part_index(const std::string& path);
    // Empties the table to its fresh state.
    void clear();
};

[[nodiscard]] PartKind part_kind_of(const std::string& path);
// "MasterSpreads/MasterSpread_<self>.xml", "Spreads/Spread_<self>.xml" or
// "Stories/Story_<self>.xml"; empty for other kinds and an empty self.
[[nodiscard]] std::string part_path_for(int kind, const std::string& self);
[[nodiscard]] bool is_spread_path(const std::string& path);
// The complete text of a new idPkg part holding `body`.
[[nodiscard]] std::string new_part_xml(const std::string& element, const std::string& body,
                                       const std::string& dom_version);

}  // namespace idml
