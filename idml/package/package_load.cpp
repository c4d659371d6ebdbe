// Loading: package bytes into a part table, each part Parsed, Quarantined or Binary, with the
// designmap settled through the container and every finding kept as a note. Probing checks the
// same rules cheaply.
#include "idml/package/package_scene.h"

#include <algorithm>
#include <climits>
#include <new>

#include "idml/package/validation/designmap_refs.h"
#include "svgscene/core/xml_reader.h"

namespace idml {

bool nests_deeper_than(const svgscene::Node& root, std::size_t limit) {
    std::vector<std::pair<const svgscene::Node*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > limit) return true;
        for (const auto& child : node->children)
            if (child.is_element()) stack.emplace_back(&child, depth + 1);
    }
    return false;
}

bool writes_back(const svgscene::Node& root, const std::string& bytes, std::string& scratch) {
    scratch.clear();
    scratch.reserve(bytes.size());
    root.write_xml(scratch);
    return scratch == bytes;
}

namespace {

const std::string kContainer = "META-INF/container.xml";
const std::string kDefaultDesignmap = "designmap.xml";

LoadResult fail(const std::string& message) { return {false, "idml: " + message}; }

// Where the "mimetype" entry stands, why the archive is refused (`problem`), and how it departs
// from a strict UCF package without being refused (`note`). Shared by reading and probing.
struct MimetypeCheck {
    std::size_t index = 0;
    std::string problem;
    std::string note;
};

MimetypeCheck check_mimetype(const std::vector<ucf_zip::Entry>& entries) {
    MimetypeCheck check;
    const std::string name = double_quoted("mimetype");
    if (entries.empty()) {
        check.problem = "not an IDML package: the archive has no entries, so there is no " + name +
                        " entry";
        return check;
    }
    while (check.index < entries.size() && entries[check.index].path != "mimetype") ++check.index;
    if (check.index == entries.size()) {
        check.problem = "not an IDML package: the archive has no " + name + " entry";
        return check;
    }
    const ucf_zip::Entry& mimetype = entries[check.index];
    if (mimetype.data != ucf_zip::kIdmlMediaType) {
        check.problem = "not an IDML package: the " + name + " entry holds " +
                        double_quoted(mimetype.data.substr(0, 64)) + ", expected " +
                        double_quoted(ucf_zip::kIdmlMediaType);
        return check;
    }
    // Packages re-zipped by general tools open everywhere else; they are opened here too and
    // the next save writes them strictly.
    std::string departures;
    auto depart = [&](const std::string& what) {
        departures += (departures.empty() ? "" : "; ") + what;
    };
    if (check.index != 0)
        depart("the first entry is " + double_quoted(entries[0].path) + ", not " + name);
    if (mimetype.compression != ucf_zip::Compression::Stored)
        depart("the " + name + " entry is compressed");
    if (!mimetype.local_extra.empty() || !mimetype.central_extra.empty())
        depart("the " + name + " entry has an extra field");
    if (!departures.empty())
        check.note = "not a strict UCF package: " + departures +
                     "; the next save writes a strict one (" + name + " first, stored)";
    return check;
}

// Puts the "mimetype" entry first and in the form the writer gives entry 0 (stored, no extra
// field), so that the next save is a strict UCF package; every other entry is untouched.
void make_mimetype_strict(std::vector<ucf_zip::Entry>& entries, std::size_t index) {
    auto at = entries.begin() + static_cast<std::ptrdiff_t>(index);
    std::rotate(entries.begin(), at, at + 1);
    ucf_zip::Entry& mimetype = entries.front();
    mimetype.compression = ucf_zip::Compression::Stored;
    mimetype.original_compressed.clear();
    mimetype.local_extra.clear();
    mimetype.central_extra.clear();
}

bool ends_with_xml(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".xml") == 0;
}

// Decides the state of one XML part, filling its document when Parsed; answers why it was
// quarantined (empty when it was not). When the package's tree budget runs out during this part,
// the part is left empty and `budget.exceeded` tells the caller.
std::string classify_xml(PackagePart& part, LoadReport& report, svgscene::ParseBudget& budget,
                         std::string& scratch) {
    part.document = svgscene::parse_document(part.bytes, budget);
    if (budget.exceeded) {
        part.document = svgscene::Document();
        return {};
    }
    std::string reason;
    if (nests_deeper_than(part.document.root, kMaxPartDepth)) {
        reason = "the XML nests deeper than " + std::to_string(kMaxPartDepth) + " levels";
    } else if (!writes_back(part.document.root, part.bytes, scratch)) {
        reason = "the XML does not survive a parse/serialize round-trip";
    }
    if (!reason.empty()) {
        part.state = PartState::Quarantined;
        part.document = svgscene::Document();
        report.quarantined.push_back(part.path);
        report.notes.push_back("quarantined " + double_quoted(part.path) + ": " + reason +
                               ", so the part is kept verbatim and cannot be edited");
        return reason;
    }
    part.state = PartState::Parsed;
    const std::uint32_t unclosed = part.document.unclosed;
    const std::uint32_t stray = part.document.stray_end_tags;
    if (unclosed > 0 || stray > 0) {
        report.damaged.push_back(part.path);
        report.notes.push_back("damaged " + double_quoted(part.path) +
                               ": the XML is not well-formed (" + std::to_string(unclosed) +
                               " element(s) never closed, " + std::to_string(stray) +
                               " stray end tag(s)); what it is missing is not in the document");
    }
    return {};
}

// The designmap path named by a container document, or empty.
std::string rootfile_path(const svgscene::Node& container_root) {
    const svgscene::Node* rootfile = find_element_by_local_name(container_root, "rootfile");
    if (!rootfile) return {};
    return rootfile->attr("full-path");
}

}  // namespace

std::string double_quoted(const std::string& text) { return "\"" + text + "\""; }

const svgscene::Node* find_element_by_local_name(const svgscene::Node& node,
                                                 const std::string& name) {
    return find_descendant_by_local_name(node, name);
}

int leading_number(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value >= INT_MAX) return INT_MAX;  // a long digit run saturates
    }
    return static_cast<int>(value);
}

namespace {

LoadResult read_parts(PartTable& table, const std::string& bytes) {
    table.clear();
    auto archive = ucf_zip::read_archive(bytes, false, nullptr);
    if (!archive.ok) return fail(archive.error);
    const MimetypeCheck mimetype = check_mimetype(archive.entries);
    if (!mimetype.problem.empty()) return fail(mimetype.problem);

    LoadReport& report = table.report;
    if (!mimetype.note.empty()) {
        report.notes.push_back(mimetype.note);
        make_mimetype_strict(archive.entries, mimetype.index);
    }
    for (const std::string& note : archive.name_notes)
        report.notes.push_back(note + "; the entry is kept as it is, but no new entry or "
                                      "extracted file may take such a name");
    std::vector<std::string> quarantine_reasons;
    quarantine_reasons.reserve(archive.entries.size());
    table.parts.reserve(archive.entries.size());
    svgscene::ParseBudget budget;
    budget.limit = kMaxPartTreeBytes;
    std::string scratch;  // the round-trip checks' one buffer
    for (ucf_zip::Entry& e : archive.entries) {
        PackagePart part;
        part.path = std::move(e.path);
        part.bytes = std::move(e.data);
        part.original_compressed = std::move(e.original_compressed);
        part.crc32 = e.crc32;
        part.flags = e.flags;
        part.dos_time = e.dos_time;
        part.dos_date = e.dos_date;
        part.compression = e.compression;
        part.local_extra = std::move(e.local_extra);
        part.central_extra = std::move(e.central_extra);
        part.version_made_by = e.version_made_by;
        part.version_needed = e.version_needed;
        part.internal_attributes = e.internal_attributes;
        part.external_attributes = e.external_attributes;
        part.name_as_read = e.name_as_read;
        std::string reason;
        if (part.path != "mimetype" && ends_with_xml(part.path))
            reason = classify_xml(part, report, budget, scratch);
        if (budget.exceeded) {
            const std::string path = part.path;
            table.clear();
            return fail("the package is too large to open: its XML would take more than " +
                        std::to_string(kMaxPartTreeBytes >> 20) + " MiB of memory as trees (at " +
                        double_quoted(path) + ")");
        }
        quarantine_reasons.push_back(std::move(reason));
        switch (part.state) {
            case PartState::Parsed: ++report.parsed_count; break;
            case PartState::Quarantined: ++report.quarantined_count; break;
            case PartState::Binary: ++report.binary_count; break;
        }
        table.parts.push_back(std::move(part));
        table.order.push_back(static_cast<std::int32_t>(table.parts.size() - 1));
    }
    report.part_count = static_cast<std::uint32_t>(table.parts.size());

    std::string designmap_path;
    const int container = table.part_index(kContainer);
    if (container < 0) {
        report.notes.push_back("missing " + double_quoted(kContainer) +
                               "; assuming the designmap is " + double_quoted(kDefaultDesignmap));
    } else if (table.parts[container].state != PartState::Parsed) {
        report.notes.push_back(double_quoted(kContainer) +
                               " could not be modeled; assuming the designmap is " +
                               double_quoted(kDefaultDesignmap));
    } else {
        report.has_container = true;
        const std::string named = rootfile_path(table.parts[container].document.root);
        if (named.empty()) {
            report.notes.push_back(double_quoted(kContainer) +
                                   " declares no <rootfile full-path=\xe2\x80\xa6>; assuming " +
                                   double_quoted(kDefaultDesignmap));
        } else if (table.part_index(named) < 0) {
            report.notes.push_back(double_quoted(kContainer) + " points at " +
                                   double_quoted(named) + ", which is not in the package; assuming " +
                                   double_quoted(kDefaultDesignmap));
        } else {
            designmap_path = named;
        }
    }
    if (designmap_path.empty()) designmap_path = kDefaultDesignmap;

    const int designmap = table.part_index(designmap_path);
    if (designmap < 0) {
        table.clear();
        return fail("damaged package: the designmap " + double_quoted(designmap_path) +
                    " is not in the archive");
    }
    if (table.parts[designmap].state != PartState::Parsed) {
        // Say why: a designmap nested too deep is well-formed, just more than we model.
        std::string why = quarantine_reasons[static_cast<std::size_t>(designmap)];
        if (why.empty()) why = "it is not an XML part";
        table.clear();
        if (why.find("round-trip") != std::string::npos)
            return fail("damaged package: the designmap " + double_quoted(designmap_path) +
                        " is not well-formed XML we can model (it does not survive a "
                        "parse/serialize round-trip)");
        return fail("damaged package: the designmap " + double_quoted(designmap_path) +
                    " cannot be modeled: " + why);
    }
    table.designmap = designmap;
    report.designmap_path = designmap_path;
    report.has_manifest = table.part_index("META-INF/manifest.xml") >= 0;

    for (const svgscene::Node& top : table.parts[designmap].document.root.children) {
        if (!top.is_element()) continue;
        report.dom_version = top.attr("DOMVersion");
        report.dom_version_number = leading_number(report.dom_version);
        const int n = report.dom_version_number;
        if (n >= 1 && n <= 14)
            report.notes.push_back(
                "this document was created by an InDesign older than CC 2020 (DOMVersion " +
                report.dom_version + "): editing is not guaranteed");
        else if (n >= 20)
            report.notes.push_back("this document was saved by a newer InDesign (DOMVersion " +
                                   report.dom_version +
                                   "); fidelity is preserved, editing at your own risk");
        break;
    }

    report.findings = validate_package(table);
    const auto& findings = report.findings;
    report.errors = count_findings(findings, FindingSeverity::Error);
    report.warnings = count_findings(findings, FindingSeverity::Warning);
    report.infos = count_findings(findings, FindingSeverity::Info);
    for (const auto& f : findings)
        report.notes.push_back(std::string("validation ") + severity_name(f.severity) + ": " +
                               f.message);
    return {true, {}};
}

}  // namespace

LoadResult read_package_parts(PartTable& table, const std::string& bytes) {
    // A part's tree takes many times its text in memory; a package too large for this machine
    // is refused rather than ending the program.
    try {
        return read_parts(table, bytes);
    } catch (const std::bad_alloc&) {
        table.clear();
        return fail("out of memory while reading the package (" + std::to_string(bytes.size()) +
                    " bytes)");
    }
}

LoadResult PackageScene::load(const std::string& bytes) {
    live_scenes.clear();
    history.clear();
    selfs.reset();
    PartTable fresh;
    LoadResult result = read_package_parts(fresh, bytes);
    table = std::move(fresh);  // empty on failure
    if (result.ok) {
        try {
            live_scenes.resize(table.parts.size());
            fill_selfs();
        } catch (const std::bad_alloc&) {
            live_scenes.clear();
            selfs.reset();
            table = PartTable();
            return fail("out of memory while opening the package (" +
                        std::to_string(bytes.size()) + " bytes)");
        }
    }
    adopt_load_findings(true);
    return result;
}

LoadResult probe_package(const std::string& bytes) {
    const std::vector<std::string> names{"mimetype", kContainer};
    auto archive = ucf_zip::read_archive(bytes, false, &names);
    if (!archive.ok) return fail(archive.error);
    if (std::string problem = check_mimetype(archive.entries).problem; !problem.empty())
        return fail(problem);
    auto has_entry = [&](const std::string& path) {
        for (const auto& e : archive.entries)
            if (e.path == path) return true;
        return false;
    };
    std::string designmap_path;
    for (const auto& e : archive.entries) {
        if (e.path != kContainer) continue;
        svgscene::Document doc = svgscene::parse_document(e.data);
        if (!nests_deeper_than(doc.root, kMaxPartDepth) && doc.root.to_xml() == e.data) {
            std::string named = rootfile_path(doc.root);
            if (!named.empty() && has_entry(named)) designmap_path = named;
        }
        break;
    }
    if (designmap_path.empty()) designmap_path = kDefaultDesignmap;
    if (!has_entry(designmap_path))
        return fail("damaged package: the designmap " + double_quoted(designmap_path) +
                    " is not in the archive");
    return {true, {}};
}

}  // namespace idml
