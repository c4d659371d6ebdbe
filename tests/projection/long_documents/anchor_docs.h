#pragma once
// A small laid-out document for the location reports: pages i and ii side by side on spread s1
// and page iii on s2 at the same place (Roman numbering), a story threaded through f1 (on i)
// and f2 (on ii) with a hand-built layout whose anchors carry the node ids of the story's
// destination and source elements, and the bookmarks, hyperlinks and destinations given.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "projection/long_documents/hyperlinks.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"
#include "tests/projection/projection_test_doc.h"

namespace qv::test::anchorfx {

using projfx::page;
using navfx::text_frame;

// Story text: "Hello world\n" in f1, "Second para\n" in f2, "Tail" overset. The story's
// elements: destinations d_text (at 3), d_end (24, the end of f2's text), d_over (26, in the
// overset) and d_lost (not in the layout); the text source hs1 spans [6, 18), over both frames.
inline const char* kStory =
    "<ParagraphStyleRange><CharacterStyleRange>"
    "<HyperlinkTextDestination Self=\"d_text\" Name=\"Here\"/>"
    "<HyperlinkTextDestination Self=\"d_end\" Name=\"\"/>"
    "<HyperlinkTextDestination Self=\"d_over\" Name=\"\"/>"
    "<HyperlinkTextDestination Self=\"d_lost\" Name=\"\"/>"
    "<ParagraphDestination Self=\"d_named\" Name=\"Target\"/>"
    "<HyperlinkTextSource Self=\"hs1\" Name=\"src\"><Content>x</Content></HyperlinkTextSource>"
    "<CrossReferenceSource Self=\"xs1\" AppliedFormat=\"fmt\"><Content>y</Content></CrossReferenceSource>"
    "<PageReference Self=\"pr_cur\" ReferencedTopic=\"t_b\" Id=\"1\"/>"
    "</CharacterStyleRange></ParagraphStyleRange>";

inline projfx::DocSpec anchor_doc(const std::string& designmap_extra) {
    projfx::DocSpec spec;
    spec.designmap_extra =
        "<idPkg:Story src=\"Stories/Story_st.xml\"/>"
        "<Section Self=\"roman\" PageStart=\"p1\" PageNumberStart=\"1\">"
        "<Properties><PageNumberStyle type=\"enumeration\">LowerRoman</PageNumberStyle></Properties>"
        "</Section>" +
        designmap_extra;
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", 0, 0, 300, 400) + page("p2", 300, 0, 300, 400) +
             text_frame("f1", 200, 100, "1 0 0 1 50 50", " ParentStory=\"st\" NextTextFrame=\"f2\"") +
             text_frame("f2", 200, 100, "1 0 0 1 350 50", " ParentStory=\"st\" PreviousTextFrame=\"f1\""),
         ""});
    spec.spreads.push_back({"s2", "1 0 0 1 0 0",
                            page("p3", 0, 0, 300, 400) + text_frame("f3", 100, 100, "1 0 0 1 50 50"), ""});
    spec.extra_parts.emplace_back(
        "Stories/Story_st.xml",
        std::string(projfx::kDecl) + "<idPkg:Story " + projfx::kNs +
            " DOMVersion=\"19.0\"><Story Self=\"st\">" + kStory + "</Story></idPkg:Story>\n");
    return spec;
}

// 5 units a byte, whatever the font.
inline double five_a_byte(const std::string& text, const svgscene::AreaFont&) {
    return 5.0 * static_cast<double>(text.size());
}

inline idml::proxy::LayoutLine line(std::uint64_t start, std::uint64_t end, double size,
                                    std::size_t run) {
    idml::proxy::LayoutLine l;
    l.start = start;
    l.end = end;
    l.baseline = 20;
    l.size = size;
    l.style_runs.push_back({run, start, end});
    return l;
}

// The layout of story st; each anchor is placed at the offsets `spans` gives its Self.
inline idml::proxy::StoryLayout anchor_layout(
    const idml::HyperlinkModel& links,
    const std::map<std::string, std::pair<std::uint64_t, std::uint64_t>>& spans) {
    idml::proxy::StoryLayout layout;
    layout.story_self = "st";
    layout.text = "Hello world\nSecond para\nTail";
    layout.run_starts = {0, 12, 28};
    layout.runs.resize(2);
    layout.paragraph_starts = {0, 12, 24};
    layout.overset = true;
    idml::proxy::FrameLayout f1;
    f1.frame_self = "f1";
    f1.text_start = 0;
    f1.frame_text = "Hello world\n";
    f1.lines.push_back(line(0, 12, 10, 0));
    idml::proxy::FrameLayout f2;
    f2.frame_self = "f2";
    f2.text_start = 12;
    f2.frame_text = "Second para\n";
    f2.lines.push_back(line(12, 24, 0, 1));  // no size set: 12 high
    layout.frames = {f1, f2};
    auto add = [&](const std::string& self, const std::string& element, std::uint64_t key) {
        const auto at = spans.find(self);
        if (at == spans.end()) return;
        const bool point = at->second.first == at->second.second;
        layout.markers.push_back({point ? 1 : 0, self, element, key, at->second.first, at->second.second});
    };
    for (const idml::HyperlinkDestination& d : links.destinations)
        if (d.story == "st") add(d.Self, d.element_name, d.anchor_key);
    for (const idml::HyperlinkSource& s : links.sources)
        if (s.story == "st") add(s.Self, s.element_name, s.anchor_key);
    layout.composed = true;
    return layout;
}

inline const std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> kSpans = {
    {"d_text", {3, 3}}, {"d_end", {24, 24}}, {"d_over", {26, 26}}, {"d_named", {13, 13}},
    {"hs1", {6, 18}},   {"xs1", {14, 16}},
};

}  // namespace qv::test::anchorfx
