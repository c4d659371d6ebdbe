// Paragraph tab stops.
#include "text/story/tab_stops.h"

#include <algorithm>

#include "foundation/ascii_trim.h"
#include "idml/model/style_model.h"
#include "text/story/attr_cascade.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

namespace {

const svgscene::Node* tab_list_of(const svgscene::Node* element) {
    return child_by_tag(child_by_tag(element, "Properties"), "TabList");
}

// The text without a leading "$ID/"; the fallback when that leaves nothing.
std::string without_id_prefix(std::string text, const char* fallback) {
    if (text.size() >= 4 && text.compare(0, 4, "$ID/") == 0) {
        text.erase(0, 4);
        if (text.empty()) return fallback;
    }
    return text;
}

}  // namespace

bool tab_alignment_code(const std::string& word, std::int32_t& code) {
    static const struct {
        const char* word;
        std::int32_t code;
    } kWords[] = {{"LeftAlign", 0},   {"Left", 0},   {"CenterAlign", 1},    {"Center", 1},
                  {"RightAlign", 2},  {"Right", 2},  {"CharacterAlign", 3}, {"Character", 3}};
    for (const auto& w : kWords) {
        if (word == w.word) {
            code = w.code;
            return true;
        }
    }
    return false;
}

std::string tab_alignment_name(std::int32_t code) {
    switch (code) {
        case 1: return "CenterAlign";
        case 2: return "RightAlign";
        case 3: return "CharacterAlign";
        default: return "LeftAlign";
    }
}

bool read_tab_stop(const svgscene::Node& item, TabStop& stop) {
    bool read = false;
    for (const svgscene::Node& child : item.children) {
        if (!child.is_element()) continue;
        const std::string_view name = svgscene::local_name(child.name);
        const std::string text = qv::trim_ascii_whitespace(element_text(child));
        if (name == "Position") {
            // Only a finite position can be sorted and compared for duplicates.
            double value = 0;
            if (parse_finite_number(text, value)) {
                stop.position = value;
                read = true;
            }
        } else if (name == "Alignment") {
            (void)tab_alignment_code(text, stop.alignment);
        } else if (name == "AlignmentCharacter") {
            stop.alignment_character = without_id_prefix(text, ".");
        } else if (name == "Leader") {
            stop.leader = without_id_prefix(text, "");
        }
    }
    return read;
}

std::vector<TabStop> read_tab_list_element(const svgscene::Node& tab_list) {
    std::vector<TabStop> stops;
    for (const svgscene::Node& child : tab_list.children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "ListItem") continue;
        TabStop stop;
        if (read_tab_stop(child, stop)) stops.push_back(std::move(stop));
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    std::vector<TabStop> out;
    out.reserve(stops.size());
    for (TabStop& stop : stops) {
        if (!out.empty() && out.back().position == stop.position) out.pop_back();
        out.push_back(std::move(stop));
    }
    return out;
}

TabListHit paragraph_tab_list(DocModel& model, const PartNodeRef& paragraph) {
    TabListHit hit;
    const auto take = [&](const svgscene::Node* list, std::int32_t source, std::string name) {
        hit.found = true;
        hit.stops = read_tab_list_element(*list);
        hit.source = source;
        hit.source_name = std::move(name);
        return hit;
    };
    const svgscene::Node* element = model.resolve(paragraph);
    if (element) {
        if (const svgscene::Node* own = tab_list_of(element))
            return take(own, kSourceParagraphRange, "ParagraphStyleRange");
        const std::string style = element->attr("AppliedParagraphStyle");
        if (!style.empty()) {
            const PageItemModel handle(&model, paragraph.part, paragraph.node);
            const StyleModel s(handle.resolve_self(style));
            if (s.node()) {
                for (const StyleModel& member : s.based_on_chain())
                    if (const svgscene::Node* list = tab_list_of(member.node()))
                        return take(list, kSourceParagraphStyle, member.node()->attr("Self"));
            }
        }
    }
    if (const svgscene::Node* list = tab_list_of(model.preference("TextDefault")))
        return take(list, kSourceTextDefault, "TextDefault");
    return hit;
}

svgscene::AreaTabStop area_tab_stop(const TabStop& stop) {
    svgscene::AreaTabStop out;
    out.position = stop.position;
    out.alignment = stop.alignment >= 0 && stop.alignment <= 3 ? stop.alignment : 0;
    out.alignment_character = stop.alignment_character;
    out.leader = stop.leader;
    return out;
}

}  // namespace idml::proxy
