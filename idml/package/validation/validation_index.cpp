// Building the validation index: one walk over the elements of every Parsed part.
#include "idml/package/validation/validation_index.h"

#include <string_view>

#include "idml/package/validation/designmap_refs.h"
#include "idml/package/element_walk.h"
#include "idml/package/package_part.h"
#include "idml/package/xml_text.h"

namespace idml {

namespace {

const char* const kFontsPath = "Resources/Fonts.xml";

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of an attribute that counts as set: present and not empty.
const std::string* set_attr(const svgscene::Node& node, std::string_view name) {
    const svgscene::Attribute* a = node.find_attr(name);
    return a && !a->value.empty() ? &a->value : nullptr;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Views rather than C strings: the tables are compared with every element's names, and a view
// knows its length.
struct SingleReference {
    std::string_view element;  // empty: on every element
    std::string_view attribute;
};

// Attribute references in the order they are recorded for one element.
constexpr SingleReference kEveryElement[] = {
    {{}, "FillColor"}, {{}, "StrokeColor"}, {{}, "GapColor"},
    {{}, "AppliedLanguage"}, {{}, "ItemLayer"},
};
constexpr SingleReference kByElement[] = {
    {"GradientStop", "StopColor"},
    {"XMLElement", "MarkupTag"},
    {"Hyperlink", "Source"},
    {"HyperlinkPageDestination", "DestinationPage"},
    {"HyperlinkPageItemSource", "SourcePageItem"},
    {"CrossReferenceSource", "AppliedFormat"},
    {"PageReference", "ReferencedTopic"},
    {"CrossReference", "ReferencedTopic"},
    {"Bookmark", "Destination"},
    {"IndexInstanceType", "Story"},
};

// What an element hands down to its children.
struct WalkState {
    std::string owner;
    std::string family;
    std::string style;
    bool mirror = false;  // an <XMLElement> repeating the one that holds its story
};

}  // namespace

std::string trim_xml_space(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_xml_space(text[b])) ++b;
    while (e > b && is_xml_space(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string element_value_text(const svgscene::Node& element) {
    std::string joined;
    for (const svgscene::Node& c : element.children)
        if (c.kind == svgscene::NodeKind::text) joined += c.raw;
    return trim_xml_space(xml_unescape(joined));
}

namespace {

// Whether a qualified name has that local name (which holds no colon); cheaper than
// local_name() for the common miss, which most names are by their length or last character.
bool has_local_name(const svgscene::Node& node, std::string_view local) {
    const std::string& name = node.name;
    if (name.size() < local.size() || name.back() != local.back()) return false;
    const std::size_t at = name.size() - local.size();
    return name.compare(at, local.size(), local) == 0 && (at == 0 || name[at - 1] == ':');
}

}  // namespace

std::string applied_font_text(const svgscene::Node& element) {
    for (const svgscene::Node& properties : element.children) {
        if (!properties.is_element() || !has_local_name(properties, "Properties"))
            continue;
        for (const svgscene::Node& c : properties.children)
            if (c.is_element() && svgscene::local_name(c.name) == "AppliedFont")
                return element_value_text(c);
    }
    return {};
}

bool part_in_class(const std::string& path, TargetPart target, const std::string& designmap_path) {
    switch (target) {
        case TargetPart::Designmap: return path == designmap_path;
        case TargetPart::MasterSpread: return starts_with(path, "MasterSpreads/");
        case TargetPart::Spread:
            return starts_with(path, "Spreads/") || starts_with(path, "MasterSpreads/");
        case TargetPart::LayoutOrStory:
            return part_in_class(path, TargetPart::Spread, designmap_path) ||
                   part_in_class(path, TargetPart::Story, designmap_path);
        case TargetPart::Story:
            return starts_with(path, "Stories/") || path == "XML/BackingStory.xml";
        case TargetPart::Graphic: return path == "Resources/Graphic.xml";
        case TargetPart::Styles: return path == "Resources/Styles.xml";
        case TargetPart::Tags: return path == "XML/Tags.xml";
        case TargetPart::DesignmapOrStory:
            return path == designmap_path || part_in_class(path, TargetPart::Story, designmap_path);
        case TargetPart::Any: return true;
    }
    return false;
}

std::string first_quarantined_in(const ValidationIndex& index, TargetPart target) {
    for (const std::string& path : index.quarantined)
        if (part_in_class(path, target, index.designmap_path)) return path;
    return {};
}

void ValidationIndex::build(const PartTable& table) {
    *this = ValidationIndex{};
    designmap_path = table.report.designmap_path.empty() ? std::string("designmap.xml")
                                                         : table.report.designmap_path;
    std::string prefix = "idPkg";
    const bool has_designmap =
        table.designmap >= 0 && static_cast<std::size_t>(table.designmap) < table.parts.size();
    if (has_designmap) {
        const PackagePart& dm = table.parts[static_cast<std::size_t>(table.designmap)];
        if (dm.state == PartState::Parsed) {
            for (const svgscene::Node& top : dm.document.root.children) {
                if (!top.is_element()) continue;
                prefix = idpkg_prefix(top);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < table.parts.size(); ++i) {
        const PackagePart& p = table.parts[i];
        if (p.removed) continue;
        part_paths.insert(p.path);
        if (p.state == PartState::Quarantined) quarantined.push_back(p.path);
        if (p.state != PartState::Parsed) continue;
        if (p.path == kFontsPath) {
            fonts_read = true;
            read_font_faces(p.document.root);
        }
        WalkContext context;
        context.part = static_cast<std::int32_t>(i);
        context.part_path = &p.path;
        context.designmap = static_cast<std::int32_t>(i) == table.designmap;
        context.prefix = &prefix;
        for (const svgscene::Node& top : p.document.root.children)
            if (top.is_element()) index_element(top, context);
    }
    fonts_present = part_paths.count(kFontsPath) > 0;
}

void ValidationIndex::read_font_faces(const svgscene::Node& document_root) {
    for (const svgscene::Node& top : document_root.children) {
        if (!top.is_element()) continue;
        for (const svgscene::Node& family : top.children) {
            if (!family.is_element() || svgscene::local_name(family.name) != "FontFamily")
                continue;
            const svgscene::Attribute* name = family.find_attr("Name");
            if (!name) continue;
            std::set<std::string>& faces = font_faces[name->value];
            for (const svgscene::Node& font : family.children) {
                if (!font.is_element() || svgscene::local_name(font.name) != "Font") continue;
                if (const auto* a = font.find_attr("FontStyleName")) faces.insert(a->value);
                if (const auto* a = font.find_attr("Name")) faces.insert(a->value);
            }
        }
    }
}

void ValidationIndex::index_element(const svgscene::Node& element, const WalkContext& context) {
    const std::string& part_path = *context.part_path;
    const std::string& prefix = *context.prefix;
    auto visit = [&](const svgscene::Node& e, const WalkState* parent) {
        WalkState state;
        const std::string_view name = svgscene::local_name(e.name);
        const std::string* own_self = set_attr(e, "Self");
        const std::string self = own_self ? *own_self : std::string();
        state.owner = !self.empty() ? self : (parent ? parent->owner : std::string());
        const std::string& owner = state.owner;

        if (!self.empty()) {
            const bool topic = name == "Topic";
            const std::string* key = name == "XMLElement" ? set_attr(e, "XMLContent")
                                     : topic              ? set_attr(e, "Name")
                                                          : nullptr;
            const svgscene::Attribute* sort = topic ? e.find_attr("SortOrder") : nullptr;
            const std::string sort_order = sort ? sort->value : std::string();
            auto [it, fresh] = selfs.try_emplace(self);
            if (fresh) {
                it->second = SelfOwner{context.part, part_path, std::string(name),
                                       key ? *key : std::string(), sort_order};
            } else if (key && it->second.element == name && it->second.twin_key == *key &&
                       (!topic || it->second.sort_order != sort_order)) {
                // InDesign writes the XML element that holds a story twice, with one Self: where
                // it stands in the structure and again at the top of the story it holds. Both
                // name that story as their content; they are one element, not a repeat, and so
                // are the XML attributes the second copy repeats. An index topic with two
                // readings (sorted as written and as spelt out) is likewise written once per
                // reading: the same Self and Name, each with its own SortOrder.
                state.mirror = true;
            } else if (!(name == "XMLAttribute" && parent && parent->mirror &&
                         it->second.element == "XMLAttribute")) {
                duplicates.push_back({self, part_path, std::string(name)});
            }
        }

        auto add_reference = [&](std::string_view attribute, const std::string& value) {
            references.push_back({context.part, part_path, std::string(name),
                                  std::string(attribute), value, owner, false});
        };
        auto add_if_set = [&](std::string_view attribute) {
            if (const std::string* v = set_attr(e, attribute)) add_reference(attribute, *v);
        };
        for (const auto& r : kEveryElement) add_if_set(r.attribute);
        if (name == "Page") {
            add_if_set("AppliedMaster");
            if (const svgscene::Attribute* list = e.find_attr("OverrideList")) {
                const std::string& v = list->value;
                std::size_t pos = 0;
                while (pos < v.size()) {
                    while (pos < v.size() && is_xml_space(v[pos])) ++pos;
                    std::size_t end = pos;
                    while (end < v.size() && !is_xml_space(v[end])) ++end;
                    if (end > pos) add_reference("OverrideList", v.substr(pos, end - pos));
                    pos = end;
                }
            }
        }
        if (context.designmap && name == "Section") add_if_set("PageStart");
        if (context.designmap && name == "Document") add_if_set("ActiveLayer");
        for (const auto& r : kByElement)
            if (name == r.element) add_if_set(r.attribute);

        if (name == "Hyperlink") {
            const svgscene::Node* destination = nullptr;
            for (const svgscene::Node& c : e.children) {
                if (!c.is_element() || svgscene::local_name(c.name) != "Properties") continue;
                for (const svgscene::Node& d : c.children) {
                    if (d.is_element() && svgscene::local_name(d.name) == "Destination") {
                        destination = &d;
                        break;
                    }
                }
                break;
            }
            if (destination) {
                const std::string* type = set_attr(*destination, "type");
                bool has_element_child = false;
                for (const svgscene::Node& c : destination->children)
                    has_element_child = has_element_child || c.is_element();
                if ((!type || *type == "object") && !has_element_child) {
                    std::string value = element_value_text(*destination);
                    if (!value.empty())
                        references.push_back({context.part, part_path, std::string(name),
                                              "Destination", std::move(value), owner, true});
                }
            }
        }

        if (!self.empty() && (name == "Index" || name == "Topic")) {
            for (const svgscene::Node& c : e.children) {
                if (!c.is_element() || svgscene::local_name(c.name) != "Topic") continue;
                if (const std::string* topic = set_attr(c, "Self"))
                    topics.push_back({part_path, *topic, self, std::string(name)});
            }
        }

        if (context.designmap && !prefix.empty()) {
            const std::size_t colon = e.name.find(':');
            if (colon != std::string::npos && colon > 0 &&
                std::string_view(e.name).substr(0, colon) == prefix) {
                if (const std::string* src = set_attr(e, "src"))
                    part_references.push_back(
                        {context.part, part_path, e.name, "src", *src, owner, false});
            }
        }

        // A type-on-a-path text threads like a frame: frames name it as their neighbour.
        if (name == "TextFrame" || name == "TextPath") {
            TextFrameLinks links;
            links.part_path = part_path;
            links.element = std::string(name);
            links.self = self;
            if (const auto* a = e.find_attr("ParentStory")) {
                links.has_parent_story = true;
                links.parent_story = a->value;
            }
            if (const auto* a = e.find_attr("PreviousTextFrame")) {
                links.has_previous = true;
                links.previous = a->value;
            }
            if (const auto* a = e.find_attr("NextTextFrame")) {
                links.has_next = true;
                links.next = a->value;
            }
            text_frames.push_back(std::move(links));
        }

        if (name == "Spread" || name == "MasterSpread") {
            if (const svgscene::Attribute* count = e.find_attr("PageCount")) {
                std::int32_t pages = 0;
                for (const svgscene::Node& c : e.children)
                    if (c.is_element() && svgscene::local_name(c.name) == "Page") ++pages;
                page_counts.push_back({part_path, self, std::string(name), count->value, pages});
            }
        }

        const std::string own_family = applied_font_text(e);
        std::string own_style;
        if (const std::string* s = set_attr(e, "FontStyle")) {
            own_style = *s;
            if (own_style.size() >= 5 && starts_with(own_style, "$ID/")) own_style.erase(0, 4);
        }
        state.family = !own_family.empty() ? own_family : (parent ? parent->family : std::string());
        state.style = !own_style.empty() ? own_style : (parent ? parent->style : std::string());
        if ((!own_family.empty() || !own_style.empty()) && !state.family.empty())
            font_uses.push_back({part_path, std::string(name), owner, state.family, state.style});
        return state;
    };
    walk_elements<WalkState>(element, visit);
}

std::string reference_subject(const ReferenceRecord& record) {
    std::string s = record.part_path + ": <" + record.element;
    if (!record.owner_self.empty()) s += " Self=\"" + record.owner_self + "\"";
    return s + "> ";
}

void check_reference(std::vector<ValidationFinding>& findings, const ValidationIndex& index,
                     const ReferenceRecord& record, const std::string& check, TargetPart target,
                     const std::vector<std::string>& accepted, const std::string& description,
                     FindingSeverity severity) {
    if (record.value == "n") return;
    std::string subject = reference_subject(record);
    if (record.element_text)
        subject += "<" + record.attribute + " type=\"object\">" + record.value + "</" +
                   record.attribute + ">";
    else
        subject += record.attribute + "=\"" + record.value + "\"";
    std::string problem;
    auto it = index.selfs.find(record.value);
    if (it == index.selfs.end()) {
        problem = subject + " does not resolve to " + description;
    } else {
        const SelfOwner& owner = it->second;
        bool element_ok = accepted.empty();
        for (const std::string& a : accepted) element_ok = element_ok || a == owner.element;
        if (element_ok && part_in_class(owner.part_path, target, index.designmap_path)) return;
        problem = subject + " resolves to <" + owner.element + "> in " + owner.part_path +
                  ", which is not " + description;
    }
    const std::string quarantined = first_quarantined_in(index, target);
    if (!quarantined.empty())
        findings.push_back({FindingSeverity::Warning, record.part_path,
                            problem + " \xe2\x80\x94 but " + quarantined +
                                " is quarantined, so the target part cannot be checked (the "
                                "reference is left exactly as the file wrote it)",
                            record.owner_self, check});
    else
        findings.push_back({severity, record.part_path, problem, record.owner_self, check});
}

}  // namespace idml
