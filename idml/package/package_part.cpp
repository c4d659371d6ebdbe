// Part records, the part table's lookups, part kinds and paths, and the text of a new part.
#include "idml/package/package_part.h"

namespace idml {

namespace {

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

const char* part_state_name(PartState state) {
    switch (state) {
        case PartState::Parsed: return "Parsed";
        case PartState::Quarantined: return "Quarantined";
        case PartState::Binary: return "Binary";
    }
    return "?";
}

void PackagePart::set_bytes(const std::string& new_bytes) {
    bytes = new_bytes;
    crc32 = ucf_zip::entry_crc32(bytes);
    original_compressed.clear();
}

std::int32_t PartTable::part_index(const std::string& path) {
    if (path_index.size() != parts.size()) {
        path_index.clear();
        for (std::size_t i = 0; i < parts.size(); ++i)
            path_index.emplace(parts[i].path, static_cast<std::int32_t>(i));
    }
    auto it = path_index.find(path);
    return it == path_index.end() ? -1 : it->second;
}

void PartTable::clear() {
    parts.clear();
    path_index.clear();
    order.clear();
    designmap = -1;
    report = LoadReport{};
}

PartKind part_kind_of(const std::string& path) {
    if (path == "mimetype") return PartKind::Mimetype;
    if (path.find('/') == std::string::npos && path.size() >= 4 &&
        path.compare(path.size() - 4, 4, ".xml") == 0)
        return PartKind::Designmap;
    if (starts_with(path, "META-INF/")) return PartKind::MetaInf;
    if (starts_with(path, "Resources/")) return PartKind::Resources;
    if (path == "XML/Tags.xml") return PartKind::Tags;
    if (starts_with(path, "MasterSpreads/")) return PartKind::MasterSpread;
    if (starts_with(path, "Spreads/")) return PartKind::Spread;
    if (starts_with(path, "Stories/")) return PartKind::Story;
    if (path == "XML/BackingStory.xml") return PartKind::BackingStory;
    if (path == "XML/Mapping.xml") return PartKind::Mapping;
    return PartKind::Other;
}

std::string part_path_for(int kind, const std::string& self) {
    if (self.empty()) return {};
    switch (static_cast<PartKind>(kind)) {
        case PartKind::MasterSpread: return "MasterSpreads/MasterSpread_" + self + ".xml";
        case PartKind::Spread: return "Spreads/Spread_" + self + ".xml";
        case PartKind::Story: return "Stories/Story_" + self + ".xml";
        default: return {};
    }
}

bool is_spread_path(const std::string& path) { return starts_with(path, "Spreads/"); }

std::string new_part_xml(const std::string& element, const std::string& body,
                         const std::string& dom_version) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    text += "<idPkg:" + element +
            " xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"" +
            (dom_version.empty() ? std::string("19.0") : dom_version) + "\">\n";
    std::size_t end = body.size();
    while (end > 0 && (body[end - 1] == '\r' || body[end - 1] == '\n')) --end;
    if (end > 0) {
        text.append(body, 0, end);
        text += '\n';
    }
    text += "</idPkg:" + element + ">\n";
    return text;
}

}  // namespace idml
