#include "projection/long_documents/hyperlinks.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "document_ops/index_toc/int_attr.h"
#include "foundation/ascii_trim.h"
#include "document_ops/text_resources/element_attrs.h"
#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/style_model.h"

namespace idml {

namespace {

template <class Record>
const Record* find_by_self(const std::vector<Record>& records, const std::string& self) {
    if (self.empty()) return nullptr;
    for (const Record& r : records)
        if (r.Self == self) return &r;
    return nullptr;
}

std::int32_t destination_kind(std::string_view name) {
    if (name == "HyperlinkURLDestination") return 1;
    if (name == "HyperlinkPageDestination") return 2;
    if (name == "HyperlinkExternalPageDestination") return 3;
    if (name == "HyperlinkTextDestination") return 4;
    if (name == "ParagraphDestination") return 5;
    return 0;
}

std::int32_t source_kind(std::string_view name) {
    if (name == "HyperlinkTextSource") return 1;
    if (name == "HyperlinkPageItemSource") return 2;
    if (name == "CrossReferenceSource") return 3;
    return 0;
}

// The fields every destination and source record begins with.
template <class Record>
Record anchor_record(const svgscene::Node& element, const std::string& local_name,
                     std::int32_t kind) {
    Record r;
    r.Self = element.attr("Self");
    r.Name = element.attr("Name");
    r.element_name = local_name;
    r.kind = kind;
    r.Hidden = element.attr("Hidden") == "true";
    return r;
}

Hyperlink read_hyperlink(const svgscene::Node& element) {
    Hyperlink h;
    h.Self = element.attr("Self");
    h.Name = element.attr("Name");
    h.Source = element.attr("Source");
    h.Visible = bool_attr(element, "Visible", true);
    h.Hidden = bool_attr(element, "Hidden", false);
    h.Highlight = string_attr(element, "Highlight", "None");
    h.Width = string_attr(element, "Width", "Thin");
    h.BorderStyle = string_attr(element, "BorderStyle", "Solid");
    h.DestinationUniqueKey = int_attr(element, "DestinationUniqueKey", 0);
    const svgscene::Node* properties = find_child(&element, "Properties");
    if (!properties) return h;
    if (const svgscene::Node* destination = find_child(properties, "Destination")) {
        const std::string type = destination->attr("type");
        if (type == "object" || type.empty()) {
            h.Destination = element_text(*destination);
        } else {
            h.file_reference = true;
        }
        if (h.Destination.empty() && find_child(destination, "FileName")) h.file_reference = true;
    }
    if (const svgscene::Node* colour = find_child(properties, "BorderColor"))
        h.BorderColor = element_text(*colour);
    return h;
}

}  // namespace

const Hyperlink* HyperlinkModel::hyperlink(const std::string& self) const {
    return find_by_self(hyperlinks, self);
}
const HyperlinkDestination* HyperlinkModel::destination(const std::string& self) const {
    return find_by_self(destinations, self);
}
const HyperlinkSource* HyperlinkModel::source(const std::string& self) const {
    return find_by_self(sources, self);
}
const CrossReferenceFormat* HyperlinkModel::format(const std::string& self) const {
    return find_by_self(formats, self);
}
const Hyperlink* HyperlinkModel::hyperlink_for_source(const std::string& source_self) const {
    if (source_self.empty()) return nullptr;
    for (const Hyperlink& h : hyperlinks)
        if (h.Source == source_self) return &h;
    return nullptr;
}

std::int32_t building_block_type(const std::string& block_type) {
    static constexpr std::string_view kNames[] = {
        "CustomStringBuildingBlock",  "FileNameBuildingBlock",      "ChapterNumberBuildingBlock",
        "PageNumberBuildingBlock",    "FullParagraphBuildingBlock", "ParagraphNumberBuildingBlock",
        "ParagraphTextBuildingBlock", "BookmarkNameBuildingBlock"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (block_type == kNames[i]) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::string strip_id_marker(const std::string& value) { return value == "$ID/" ? std::string() : value; }

double double_attr(const svgscene::Node& element, const std::string& name, double fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return fallback;
    std::string_view text = qv::skip_leading_c_space(a->value);
    // from_chars takes no plus sign; a minus it reads itself.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                          text.front() == '.' || text.front() == '-'))
        return fallback;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return fallback;
    return value;
}

HyperlinkDestination read_hyperlink_destination(const svgscene::Node& element,
                                                const std::string& local_name) {
    auto d = anchor_record<HyperlinkDestination>(element, local_name, destination_kind(local_name));
    d.DestinationUniqueKey = int_attr(element, "DestinationUniqueKey", 0);
    switch (d.kind) {
        case 1:
            d.DestinationURL = element.attr("DestinationURL");
            return d;
        case 2:
            d.DestinationPage = element.attr("DestinationPage");
            d.ViewSetting = string_attr(element, "ViewSetting", "FitPage");
            break;
        case 3:
            d.DocumentPath = element.attr("DocumentPath");
            d.DestinationPageIndex = int_attr(element, "DestinationPageIndex", 0);
            d.ViewSetting = string_attr(element, "ViewSetting", "FitPage");
            break;
        default:
            return d;
    }
    d.ViewPercentage = double_attr(element, "ViewPercentage", 0);
    return d;
}

HyperlinkSource read_hyperlink_source(const svgscene::Node& element, const std::string& local_name) {
    auto s = anchor_record<HyperlinkSource>(element, local_name, source_kind(local_name));
    s.AppliedCharacterStyle = element.attr("AppliedCharacterStyle");
    if (s.kind == 2) s.SourcePageItem = element.attr("SourcePageItem");
    if (s.kind == 3) s.AppliedFormat = element.attr("AppliedFormat");
    return s;
}

CrossReferenceFormat read_cross_reference_format(const svgscene::Node& element) {
    CrossReferenceFormat f;
    f.Self = element.attr("Self");
    f.Name = element.attr("Name");
    f.AppliedCharacterStyle = element.attr("AppliedCharacterStyle");
    for (const svgscene::Node& child : element.children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "BuildingBlock") continue;
        BuildingBlock b;
        b.Self = child.attr("Self");
        b.BlockType = child.attr("BlockType");
        b.type = building_block_type(b.BlockType);
        b.AppliedCharacterStyle = child.attr("AppliedCharacterStyle");
        b.CustomText = strip_id_marker(child.attr("CustomText"));
        b.AppliedDelimiter = strip_id_marker(child.attr("AppliedDelimiter"));
        b.IncludeDelimiter = child.attr("IncludeDelimiter") == "true";
        f.blocks.push_back(std::move(b));
    }
    return f;
}

void scan_story_hyperlinks(const svgscene::Node& story, const std::string& story_self,
                           std::int32_t story_part, HyperlinkModel& model) {
    // The walk descends into matched elements too: a text destination may sit inside a source.
    story.for_each_element([&](const svgscene::Node& element) {
        if (&element == &story) return;
        const std::string_view name = svgscene::local_name(element.name);
        if (name == "HyperlinkTextDestination" || name == "ParagraphDestination") {
            HyperlinkDestination d = read_hyperlink_destination(element, std::string(name));
            d.story = story_self;
            d.anchor_key = element.nid;
            d.story_part = story_part;
            model.destinations.push_back(std::move(d));
        } else if (name == "HyperlinkTextSource" || name == "CrossReferenceSource") {
            HyperlinkSource s = read_hyperlink_source(element, std::string(name));
            s.story = story_self;
            s.anchor_key = element.nid;
            s.story_part = story_part;
            model.sources.push_back(std::move(s));
        }
    });
}

HyperlinkModel read_hyperlinks(DocModel& model, bool scan_stories) {
    HyperlinkModel out;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return out;
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element()) continue;
        const std::string name(svgscene::local_name(child.name));
        if (name == "Hyperlink") {
            out.hyperlinks.push_back(read_hyperlink(child));
        } else if (name == "HyperlinkURLDestination" || name == "HyperlinkPageDestination" ||
                   name == "HyperlinkExternalPageDestination") {
            out.destinations.push_back(read_hyperlink_destination(child, name));
        } else if (name == "HyperlinkPageItemSource") {
            out.sources.push_back(read_hyperlink_source(child, name));
        } else if (name == "CrossReferenceFormat") {
            out.formats.push_back(read_cross_reference_format(child));
        }
    }
    if (!scan_stories) return out;
    for (const StoryModel& story : model.stories()) {
        const svgscene::Node* element = story.node();
        if (!element) continue;
        ++out.stories_scanned;
        scan_story_hyperlinks(*element, element->attr("Self"), story.part, out);
    }
    return out;
}

}  // namespace idml
