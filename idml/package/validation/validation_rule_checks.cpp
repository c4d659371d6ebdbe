// The checks made of reference rules (b, c, d, f, h, i, n and the links of o) and the part
// references of the designmap (a).
#include "idml/package/validation/validation_checks.h"

namespace idml {

namespace {

// One rule of a rule-driven check.
struct ReferenceRule {
    std::string element;  // empty: any element
    std::vector<std::string> attribute;
    bool element_text = false;
    TargetPart target = TargetPart::Any;
    std::vector<std::string> accepted;
    std::string description;
    FindingSeverity severity = FindingSeverity::Error;
};

const std::vector<std::string>& page_item_names() {
    static const std::vector<std::string> names{
        "Rectangle",    "Oval",         "Polygon",          "GraphicLine", "TextFrame",
        "Group",        "Image",        "EPS",              "PDF",         "WMF",
        "PICT",         "ImportedPage", "Button",           "MediaItem",   "MultiStateObject",
        "FormField",    "CheckBox",     "ComboBox",         "ListBox",     "RadioButton",
        "SignatureField", "TextBox",    "SplineItem"};
    return names;
}

std::vector<std::string> with_name(std::vector<std::string> names, const char* more) {
    names.push_back(more);
    return names;
}

// What a page's OverrideList may name: the page items of its master, and the master's guides,
// which InDesign records there when a page overrides them.
const std::vector<std::string>& override_target_names() {
    static const std::vector<std::string> names = with_name(page_item_names(), "Guide");
    return names;
}

const std::vector<std::string>& destination_names() {
    static const std::vector<std::string> names{
        "HyperlinkURLDestination", "HyperlinkPageDestination", "HyperlinkExternalPageDestination",
        "HyperlinkTextDestination", "ParagraphDestination"};
    return names;
}

const std::vector<std::string>& bookmark_targets() {
    static const std::vector<std::string> names = with_name(destination_names(), "Page");
    return names;
}

const std::vector<std::string> kColours{"Color",   "Tint",   "Gradient", "MixedInk",
                                        "Swatch", "PastedSmoothShade"};
const char* const kColourTarget = "a colour in Resources/Graphic.xml";
const char* const kPageItemTarget = "a page item in Spreads/ or MasterSpreads/";
const char* const kLayerTarget = "a <Layer> in the designmap";
const char* const kTopicTarget = "a <Topic> of the designmap's <Index>";

void apply_rules(const ValidationIndex& index, Findings& findings, const std::string& check,
                 const std::vector<ReferenceRule>& rules) {
    for (const ReferenceRule& rule : rules) {
        for (const ReferenceRecord& r : index.references) {
            if (r.element_text != rule.element_text) continue;
            if (!rule.element.empty() && r.element != rule.element) continue;
            bool named = false;
            for (const std::string& a : rule.attribute) named = named || a == r.attribute;
            if (!named) continue;
            check_reference(findings, index, r, check, rule.target, rule.accepted,
                            rule.description, rule.severity);
        }
    }
}

}  // namespace

void check_part_references(const ValidationIndex& index, Findings& findings) {
    for (const ReferenceRecord& r : index.part_references) {
        if (index.part_paths.count(r.value)) continue;
        findings.push_back({FindingSeverity::Error, r.part_path,
                            r.part_path + ": <" + r.element + " src=\"" + r.value +
                                "\"> references a part that is not in the package",
                            r.owner_self, "a"});
    }
}

void check_applied_masters(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "b",
                {{"Page", {"AppliedMaster"}, false, TargetPart::MasterSpread, {"MasterSpread"},
                  "a <MasterSpread> in MasterSpreads/", FindingSeverity::Error}});
}

void check_layers(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "c",
                {{"", {"ItemLayer"}, false, TargetPart::Designmap, {"Layer"}, kLayerTarget,
                  FindingSeverity::Error},
                 {"Document", {"ActiveLayer"}, false, TargetPart::Designmap, {"Layer"},
                  kLayerTarget, FindingSeverity::Error}});
}

void check_page_starts(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "d",
                {{"Section", {"PageStart"}, false, TargetPart::Spread, {"Page"}, "a <Page>",
                  FindingSeverity::Error}});
}

void check_colours(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "f",
                {{"", {"FillColor", "StrokeColor", "GapColor"}, false, TargetPart::Graphic,
                  kColours, kColourTarget, FindingSeverity::Error}});
}

void check_gradient_stops(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "h",
                {{"GradientStop", {"StopColor"}, false, TargetPart::Graphic,
                  {"Color", "Tint", "MixedInk", "Swatch"}, kColourTarget,
                  FindingSeverity::Error}});
}

void check_markup_tags(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "i",
                {{"XMLElement", {"MarkupTag"}, false, TargetPart::Tags, {"XMLTag"},
                  "an <XMLTag> in XML/Tags.xml", FindingSeverity::Error}});
}

void check_override_lists(const ValidationIndex& index, Findings& findings) {
    apply_rules(index, findings, "n",
                {{"Page", {"OverrideList"}, false, TargetPart::Spread, override_target_names(),
                  kPageItemTarget, FindingSeverity::Error}});
}

void check_links_and_topics(const ValidationIndex& index, Findings& findings) {
    static const std::vector<ReferenceRule> rules{
        {"Hyperlink", {"Source"}, false, TargetPart::DesignmapOrStory,
         {"HyperlinkTextSource", "HyperlinkPageItemSource", "CrossReferenceSource"},
         "a <HyperlinkTextSource>, <HyperlinkPageItemSource> or <CrossReferenceSource>",
         FindingSeverity::Error},
        {"Hyperlink", {"Destination"}, true, TargetPart::DesignmapOrStory, destination_names(),
         "a hyperlink destination", FindingSeverity::Error},
        {"HyperlinkPageDestination", {"DestinationPage"}, false, TargetPart::Spread, {"Page"},
         "a <Page>", FindingSeverity::Error},
        {"HyperlinkPageItemSource", {"SourcePageItem"}, false, TargetPart::Spread,
         page_item_names(), kPageItemTarget, FindingSeverity::Error},
        {"CrossReferenceSource", {"AppliedFormat"}, false, TargetPart::Designmap,
         {"CrossReferenceFormat"}, "a <CrossReferenceFormat> in the designmap",
         FindingSeverity::Error},
        {"PageReference", {"ReferencedTopic"}, false, TargetPart::Designmap, {"Topic"},
         kTopicTarget, FindingSeverity::Error},
        {"CrossReference", {"ReferencedTopic"}, false, TargetPart::Designmap, {"Topic"},
         kTopicTarget, FindingSeverity::Error},
        {"IndexInstanceType", {"Story"}, false, TargetPart::Story, {"Story", "XmlStory"},
         "a story \xe2\x80\x94 the one line that makes InDesign's \"Update Index\" rewrite that "
         "story instead of minting a second index",
         FindingSeverity::Error},
        {"Bookmark", {"Destination"}, false, TargetPart::Any, bookmark_targets(),
         "a hyperlink destination or a <Page>", FindingSeverity::Warning},
    };
    apply_rules(index, findings, "o", rules);

    for (const TopicPlacement& p : index.topics) {
        const std::string prefix = p.parent_self + "Topicn";
        if (p.self.compare(0, prefix.size(), prefix) == 0) continue;
        findings.push_back(
            {FindingSeverity::Error, p.part_path,
             p.part_path + ": <Topic Self=\"" + p.self + "\"> sits inside <" + p.parent_element +
                 " Self=\"" + p.parent_self + "\"> but its Self does not begin with \"" + prefix +
                 "\" \xe2\x80\x94 a topic's Self IS its path in the index tree, so InDesign would "
                 "file it somewhere else than the file puts it",
             p.self, "o"});
    }
}

}  // namespace idml
