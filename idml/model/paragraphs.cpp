// Flattening story XML into paragraphs of text runs with a census of what the story holds.

#include "idml/model/paragraphs.h"

#include <algorithm>
#include <limits>

#include "idml/package/xml_text.h"

namespace idml {

namespace {

constexpr std::int32_t kDeepestContainer = 7;  // walked down to depth 8

std::string local(const svgscene::Node& n) { return std::string(svgscene::local_name(n.name)); }

void add_once(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void start_paragraph(FlattenState& s, const std::string& style, std::uint64_t range) {
    s.current = Paragraph{};
    s.current.paragraph_style = style;
    s.current.range_id = range;
}

void end_at_break(FlattenState& s, const svgscene::Node* container) {
    ++s.ledger.breaks;
    s.current.ends_with_break = true;
    if (container) {
        for (const char* name : {"ParagraphBreakType", "GotoNextX", "GoToNextX"}) {
            const std::string v = container->attr(name);
            if (!v.empty() && v != "Anywhere") {
                s.current.break_type = v;
                break;
            }
        }
    }
    const std::string style = s.current.paragraph_style;
    const std::uint64_t range = s.current.range_id;
    s.out.push_back(std::move(s.current));
    start_paragraph(s, style, range);
}

// The placeholder kinds of the elements that stand in the text as one character.
MarkerKind inline_object_kind(const std::string& name) {
    if (name == "Footnote") return kMarkerFootnote;
    if (name == "TextVariableInstance") return kMarkerTextVariable;
    if (name == "DataMergeTextPlaceholder") return kMarkerDataMerge;
    if (is_page_item_tag(name)) return kMarkerAnchoredItem;
    return kMarkerNone;
}

ParagraphRun placeholder_run(FlattenState& s, MarkerKind kind, const svgscene::Node& element) {
    ParagraphRun run;
    run.text = marker_placeholder(kind);
    switch (kind) {
        case kMarkerFootnote: run.footnote_id = element.nid; ++s.ledger.footnotes; break;
        case kMarkerTextVariable: run.text_variable_id = element.nid; ++s.ledger.text_variables; break;
        case kMarkerDataMerge: run.data_merge_id = element.nid; ++s.ledger.data_merge_placeholders; break;
        default: run.anchored_item_id = element.nid; ++s.ledger.anchored_items; break;
    }
    return run;
}

bool is_one_of(const std::string& name, const char* a, const char* b) { return name == a || name == b; }

}  // namespace

std::string Paragraph::text() const {
    std::string out;
    for (const ParagraphRun& r : runs) out += r.text;
    return out;
}

bool is_page_item_tag(const std::string& name) {
    static const char* const kTags[] = {"Rectangle", "Oval",   "Polygon",          "GraphicLine",
                                        "TextFrame", "Group",  "Button",           "MultiStateObject",
                                        "MediaItem"};
    for (const char* tag : kTags)
        if (name == tag) return true;
    return false;
}

bool has_paragraph_style_range(const svgscene::Node& node) {
    return std::any_of(node.children.begin(), node.children.end(), [](const svgscene::Node& c) {
        return c.is_element() && svgscene::local_name(c.name) == "ParagraphStyleRange";
    });
}

bool holds_story_content(const svgscene::Node& element) {
    static const char* const kContentNames[] = {
        "Br", "Table", "Footnote", "TextVariableInstance", "DataMergeTextPlaceholder",
        "Note", "HiddenText", "Change"};
    // Any element below that would be read as content: an explicit stack, since inserted
    // subtrees are not depth-checked.
    std::vector<const svgscene::Node*> stack{&element};
    while (!stack.empty()) {
        const svgscene::Node* n = stack.back();
        stack.pop_back();
        for (const svgscene::Node& child : n->children) {
            if (!child.is_element()) continue;
            const std::string name = local(child);
            if (name == "Content") {
                for (const svgscene::Node& t : child.children)
                    if (t.kind == svgscene::NodeKind::text && !t.raw.empty()) return true;
            }
            for (const char* c : kContentNames)
                if (name == c) return true;
            if (is_page_item_tag(name)) return true;
            stack.push_back(&child);
        }
    }
    return false;
}

void StoryLedger::note_skipped(const svgscene::Node& element, const std::string& name) {
    if (holds_story_content(element)) {
        ++skipped_with_text;
        add_once(skipped_with_text_names, name);
    } else {
        ++skipped_without_text;
        add_once(skipped_without_text_names, name);
    }
}

std::int64_t parse_ace_instruction(const std::string& x) {
    if (x.size() <= 3 || x.compare(0, 2, "<?") != 0) return -1;
    const std::size_t close = x.find("?>", 2);
    if (close == std::string::npos) return -1;
    std::size_t i = 2;
    while (i < close && is_xml_space(x[i])) ++i;
    if (close - i < 3 || x.compare(i, 3, "ACE") != 0) return -1;
    i += 3;
    while (i < close && is_xml_space(x[i])) ++i;
    if (i >= close || x[i] < '0' || x[i] > '9') return -1;
    // Saturated: no kind lies anywhere near the top, and a long run must not wrap around.
    constexpr std::int64_t kCeiling = std::numeric_limits<std::int32_t>::max();
    std::int64_t n = 0;
    for (; i < close && x[i] >= '0' && x[i] <= '9'; ++i)
        n = std::min(kCeiling, n * 10 + (x[i] - '0'));
    return n;
}

std::string content_text(const svgscene::Node& content, const svgscene::Node* container) {
    std::string out;
    bool type_read = false;
    std::string page_number_type;
    for (const svgscene::Node& child : content.children) {
        if (child.kind == svgscene::NodeKind::text) {
            out += neutralize_placeholders(xml_unescape(child.raw));
        } else if (child.kind == svgscene::NodeKind::instruction) {
            const std::int64_t n = parse_ace_instruction(child.raw);
            if (n < 0) continue;
            if (!type_read) {
                page_number_type = container ? container->attr("PageNumberType") : std::string();
                type_read = true;
            }
            out += marker_placeholder(marker_kind_for_ace(n, page_number_type));
        }
    }
    return out;
}

void flatten_inline_container(FlattenState& s, const svgscene::Node& e,
                              const svgscene::Node* container) {
    const std::string name = local(e);
    if (name == "Change") ++s.ledger.changes;
    else if (name == "Note") ++s.ledger.notes;
    else ++s.ledger.hidden_texts;
    const std::uint64_t container_id = container ? container->nid : 0;
    if (name != "Change" || has_paragraph_style_range(e)) {
        ParagraphRun run;
        run.container_id = container_id;
        if (name == "Note") {
            run.text = marker_placeholder(kMarkerNote);
            run.note_id = e.nid;
        } else if (name == "Change") {
            run.text = marker_placeholder(kMarkerChange);
            run.change_id = e.nid;
        } else {
            run.text = marker_placeholder(kMarkerHiddenText);
            run.hidden_text_id = e.nid;
        }
        s.current.runs.push_back(std::move(run));
        return;
    }
    for (const svgscene::Node& child : e.children) {
        if (!child.is_element()) continue;
        const std::string child_name = local(child);
        if (child_name == "Content") {
            ParagraphRun run;
            run.text = content_text(child, container);
            run.container_id = container_id;
            run.content_id = child.nid;
            run.change_id = e.nid;
            ++s.ledger.content_runs;
            s.current.runs.push_back(std::move(run));
        } else if (child_name == "Br") {
            end_at_break(s, container);
        }
    }
}

void flatten_container(FlattenState& s, const svgscene::Node& c, const std::string& style,
                       std::uint64_t hyperlink, std::int32_t depth) {
    for (const svgscene::Node& child : c.children) {
        if (!child.is_element()) continue;
        const std::string name = local(child);
        if (name == "Content") {
            ParagraphRun run;
            run.text = content_text(child, &c);
            run.container_id = c.nid;
            run.content_id = child.nid;
            run.character_style = style;
            run.hyperlink_source_id = hyperlink;
            ++s.ledger.content_runs;
            s.current.runs.push_back(std::move(run));
        } else if (const MarkerKind kind = inline_object_kind(name); kind != kMarkerNone) {
            ParagraphRun run = placeholder_run(s, kind, child);
            run.container_id = c.nid;
            run.character_style = style;
            run.hyperlink_source_id = hyperlink;
            s.current.runs.push_back(std::move(run));
        } else if (name == "Br") {
            end_at_break(s, &c);
        } else if (is_one_of(name, "HyperlinkTextSource", "CrossReferenceSource") ||
                   name == "XMLElement" || name == "CharacterStyleRange") {
            if (depth > kDeepestContainer) {
                s.ledger.note_skipped(child, name);
                continue;
            }
            std::string inner = style;
            std::uint64_t source = hyperlink;
            if (name == "XMLElement") {
                ++s.ledger.xml_elements;
            } else {
                const std::string own = child.attr("AppliedCharacterStyle");
                if (!own.empty()) inner = own;
                if (name != "CharacterStyleRange") {
                    ++s.ledger.hyperlink_sources;
                    source = child.nid;
                }
            }
            flatten_container(s, child, inner, source, depth + 1);
        } else if (name == "Table") {
            ++s.ledger.tables;
            ++s.ledger.skipped_without_text;
            add_once(s.ledger.skipped_without_text_names, "Table");
        } else if (name == "HiddenText" || name == "Note" || name == "Change") {
            flatten_inline_container(s, child, &c);
        } else if (is_one_of(name, "HyperlinkTextDestination", "ParagraphDestination")) {
            ++s.ledger.destinations;
        } else if (name == "PageReference") {
            ++s.ledger.page_references;
        } else if (name != "Properties") {
            s.ledger.note_skipped(child, name);
        }
    }
}

std::vector<Paragraph> paragraphs_of(const svgscene::Node& story, StoryLedger* ledger) {
    std::vector<Paragraph> out;
    StoryLedger local_ledger;
    FlattenState s{out, ledger ? *ledger : local_ledger, {}};
    for (const svgscene::Node& range : story.children) {
        if (!range.is_element() || local(range) != "ParagraphStyleRange") continue;
        start_paragraph(s, range.attr("AppliedParagraphStyle"), range.nid);
        for (const svgscene::Node& child : range.children) {
            if (!child.is_element()) continue;
            const std::string name = local(child);
            if (name == "CharacterStyleRange") {
                flatten_container(s, child, child.attr("AppliedCharacterStyle"), 0, 0);
            } else if (name == "Footnote" || name == "DataMergeTextPlaceholder" ||
                       is_page_item_tag(name)) {
                s.current.runs.push_back(placeholder_run(s, inline_object_kind(name), child));
            } else if (is_one_of(name, "HyperlinkTextSource", "CrossReferenceSource")) {
                ++s.ledger.hyperlink_sources;
                flatten_container(s, child, child.attr("AppliedCharacterStyle"), child.nid, 1);
            } else if (is_one_of(name, "HyperlinkTextDestination", "ParagraphDestination")) {
                ++s.ledger.destinations;
            } else if (name == "PageReference") {
                ++s.ledger.page_references;
            } else if (name == "HiddenText" || name == "Note" || name == "Change") {
                flatten_inline_container(s, child, nullptr);
            } else if (name == "XMLElement") {
                ++s.ledger.xml_elements;
                flatten_container(s, child, child.attr("AppliedCharacterStyle"), 0, 1);
            } else if (name != "Properties") {
                s.ledger.note_skipped(child, name);
            }
        }
        if (!s.current.runs.empty()) out.push_back(std::move(s.current));
    }
    return out;
}

std::vector<Paragraph> StoryModel::paragraphs(StoryLedger* ledger) const {
    const svgscene::Node* n = node();
    if (!n) return {};
    return paragraphs_of(*n, ledger);
}

std::uint64_t StoryModel::character_count() const {
    std::uint64_t count = 0;
    for (const Paragraph& p : paragraphs(nullptr))
        for (const ParagraphRun& r : p.runs) count += r.text.size();
    return count;
}

}  // namespace idml
