// Special characters of projected text as one table: page numbers along a thread (pages 3, 3,
// 5), at its ends, from a jump-line frame and off the pages; the section marker; footnote,
// text-variable and data-merge placeholders with and without their layout entries; the
// characters that disappear; and text without placeholders left alone.
#include <gtest/gtest.h>

#include "idml/model/story_text.h"
#include "projection/long_documents/special_characters.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"
#include "tests/projection/projection_test_doc.h"

using namespace qv::test::projfx;
using qv::test::navfx::text_frame;

namespace {

std::string ph(idml::MarkerKind kind) { return idml::marker_placeholder(kind); }

// Three spreads, all at the same place (no spread transform moves them): p1 p2 | p3 p4 | p5.
// The thread runs a (on p3) -> b (on p3) -> c (on p5); `jump` overlaps a; `away` lies off the
// pages. A section from p3 carries a marker.
DocSpec thread_doc() {
    DocSpec spec;
    spec.designmap_extra =
        "<Section Self=\"one\" PageStart=\"p1\" PageNumberStart=\"1\"/>"
        "<Section Self=\"two\" PageStart=\"p3\" ContinueNumbering=\"true\" Marker=\"Part B\"/>"
        "<TextVariable Self=\"greeting\" VariableType=\"CustomTextType\">"
        "<CustomTextVariablePreference Contents=\"Hello\"/></TextVariable>";
    spec.spreads.push_back({"s1", "1 0 0 1 0 0", page("p1", 0, 0, 300, 400) + page("p2", 300, 0, 300, 400), ""});
    spec.spreads.push_back(
        {"s2", "1 0 0 1 0 0",
         page("p3", 0, 0, 300, 400) + page("p4", 300, 0, 300, 400) +
             text_frame("a", 100, 100, "1 0 0 1 50 50", " NextTextFrame=\"b\"") +
             text_frame("b", 100, 100, "1 0 0 1 50 200", " PreviousTextFrame=\"a\" NextTextFrame=\"c\"") +
             text_frame("jump", 30, 30, "1 0 0 1 140 140") +
             text_frame("away", 50, 50, "1 0 0 1 -200 0"),
         ""});
    spec.spreads.push_back({"s3", "1 0 0 1 0 0",
                            page("p5", 0, 0, 300, 400) +
                                text_frame("c", 100, 100, "1 0 0 1 50 50", " PreviousTextFrame=\"b\""),
                            ""});
    return spec;
}

}  // namespace

TEST(SpecialCharacters, ResolvedInProjectedText) {
    Doc doc(thread_doc());
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    projector.set_current_spread(doc.item("s2"));
    const std::string three = doc.model->page_name(doc.item("p3"));
    const std::string five = doc.model->page_name(doc.item("p5"));
    ASSERT_EQ(three, "3");
    ASSERT_EQ(five, "5");

    idml::proxy::StoryLayout layout;
    layout.composed = true;
    idml::proxy::FootnoteLayout footnote;
    footnote.offset = 100;
    footnote.reference_marker = "1";
    layout.footnotes.push_back(footnote);
    layout.text_variables.push_back({1, 200, "tv1", "", "greeting", "old"});
    layout.text_variables.push_back({2, 210, "tv2", "", "gone", "kept"});
    layout.merge_fields.push_back({3, 300, "dm1", "Name"});
    layout.merge_fields.push_back({4, 310, "dm2", "Photo"});

    auto context_for = [&](const char* frame) {
        projector.set_current_spread(doc.item(frame == std::string("c") ? "s3" : "s2"));
        idml::proxy::MarkerContext c;
        c.projector = &projector;
        c.model = doc.model.get();
        c.frame = doc.item(frame);
        c.layout = &layout;
        c.page_name = projector.page_name_for_frame(*doc.model, c.frame);
        return c;
    };
    const struct {
        const char* name;
        const char* frame;
        std::string text;
        std::uint64_t offset;
        bool preview;
        std::string shown;
    } cases[] = {
        {"current page", "a", ph(1), 0, false, "3"},
        {"next page follows the thread past page 3", "a", ph(2), 0, false, "5"},
        {"previous page at the thread's start", "a", "<" + ph(3) + ">", 0, false, "<3>"},
        {"previous page from the last frame", "c", ph(3), 0, false, "3"},
        {"next page at the thread's end", "c", ph(2), 0, false, "5"},
        {"next page from a jump-line frame", "jump", ph(2), 0, false, "5"},
        {"off the pages", "away", ph(1) + ph(2) + ph(3), 0, false, "###"},
        {"section marker", "a", ph(4), 0, false, "Part B"},
        {"characters that disappear", "a",
         "x" + ph(5) + ph(6) + ph(7) + ph(10) + ph(11) + ph(12) + ph(13) + "y", 0, false, "xy"},
        {"footnote reference", "a", "n" + ph(8), 99, false, "n1"},
        {"footnote not in the layout", "a", "n" + ph(8), 0, false, "n"},
        {"text variable", "a", ph(9), 200, false, "Hello"},
        {"text variable without definition", "a", ph(9), 210, false, "kept"},
        {"text variable not in the layout", "a", ph(9), 205, false, ""},
        {"merge field without preview", "a", ph(14), 300, false, "<<Name>>"},
        {"merge field in preview", "a", ph(14), 300, true, "Ann"},
        {"image field in preview", "a", ph(14), 310, true, "ann.jpg"},
        {"merge field not in the layout", "a", ph(14), 305, false, ""},
        {"typed field name in preview", "a", ph(1) + " <<Name>>", 0, true, "3 Ann"},
        {"no placeholder: untouched even in preview", "a", "<<Name>> &", 0, true, "<<Name>> &"},
    };
    projector.data_merge_record = {{"Name", "Ann"}, {"@Photo", "ann.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        projector.data_merge_preview = c.preview;
        EXPECT_EQ(idml::proxy::resolve_special_characters(context_for(c.frame), c.text, c.offset),
                  c.shown);
    }
    // Without a layout nothing listed resolves, and page numbers still do.
    idml::proxy::MarkerContext bare = context_for("a");
    bare.layout = nullptr;
    projector.data_merge_preview = false;
    EXPECT_EQ(idml::proxy::resolve_special_characters(bare, ph(8) + ph(1) + ph(9), 99), "3");
}

TEST(SpecialCharacters, NextPageLookedUpOncePerFrame) {
    Doc doc(thread_doc());
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    projector.set_current_spread(doc.item("s2"));
    idml::proxy::MarkerContext c;
    c.projector = &projector;
    c.model = doc.model.get();
    c.frame = doc.item("a");
    c.page_name = "3";
    const idml::proxy::MarkerContext copy = c;
    EXPECT_EQ(idml::proxy::resolve_special_characters(c, ph(2), 0), "5");
    EXPECT_TRUE(copy.lazy->next_done);
    copy.lazy->next = "kept";
    EXPECT_EQ(idml::proxy::resolve_special_characters(copy, ph(2), 0), "kept");
}

TEST(SpecialCharacters, ProjectedTextShowsThePage) {
    DocSpec spec;
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u0.xml\"/>";
    spec.extra_parts.emplace_back("Stories/Story_u0.xml",
                                  std::string(kDecl) + "<idPkg:Story " + kNs +
                                      " DOMVersion=\"19.0\"><Story Self=\"u0\"/></idPkg:Story>\n");
    spec.spreads.push_back({"s1", "1 0 0 1 0 0",
                            page("p1", 0, 0, 300, 400) + page("p2", 300, 0, 300, 400) +
                                text_frame("f0", 100, 100, "1 0 0 1 350 50", " ParentStory=\"u0\""),
                            ""});
    Doc doc(spec);
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const std::string text = "Page " + ph(1) + ph(7) + " of " + ph(2);
    projector.story_layout_pass = [text](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&,
                                         bool, const idml::proxy::LayoutSink*) {
        idml::proxy::StoryLayout layout;
        layout.story_self = "u0";
        layout.text = text;
        layout.runs.resize(1);
        layout.runs[0].text = text;
        layout.run_starts = {0, text.size()};
        layout.paragraphs.resize(1);
        layout.paragraph_starts = {0};
        idml::proxy::FrameLayout& frame = layout.frames.emplace_back();
        frame.frame_self = "f0";
        frame.content = {0, 0, 100, 100};
        frame.frame_text = text;
        frame.is_last = true;
        idml::proxy::LayoutLine line;
        line.end = text.size();
        line.baseline = 12;
        line.text = text;
        line.style_runs = {{0, 0, text.size()}};
        frame.lines.push_back(line);
        layout.composed = true;
        return layout;
    };
    projector.set_current_spread(doc.item("s1"));
    std::string out;
    projector.project_text(*doc.model, idml::TextFrameModel(doc.item("f0")), "", out);
    // The line shows the page; the frame's raw text keeps the placeholders for the editor.
    EXPECT_NE(out.find(">Page 2 of 2</tspan>"), std::string::npos) << out;
}
