// Running headers on hand-built layouts: paragraph and character styles, first and last on a
// page, frames inside groups in item order, pages without a match, stories without a layout,
// and the refusals (no style, no page).
#include <gtest/gtest.h>

#include <map>

#include "idml/model/style_model.h"
#include "projection/long_documents/running_headers.h"
#include "tests/projection/long_documents/navigation_docs.h"

using idml::proxy::RunningHeaderQuery;
using idml::proxy::StoryLayout;
using qv::test::navfx::text_frame;

namespace {

const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

std::string psr(const std::string& style, const std::string& inner) {
    return "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/" + style + "\">" + inner +
           "</ParagraphStyleRange>";
}
std::string csr(const std::string& style, const std::string& content, bool br = false) {
    return "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/" + style + "\"><Content>" +
           content + "</Content>" + (br ? "<Br/>" : "") + "</CharacterStyleRange>";
}

// Pages a (0..300) and b (300..600); story st runs through f1 (on a) and f3 (on b); story st2
// sits in g1, inside a group on a after f1; f9 lies on the pasteboard.
std::string header_package() {
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back("META-INF/container.xml", qv::test::zipfx::kContainerXml);
    parts.emplace_back("designmap.xml",
                       std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                       "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/>"
                       "<idPkg:Story src=\"Stories/Story_st.xml\"/>"
                       "<idPkg:Story src=\"Stories/Story_st2.xml\"/></Document>\n");
    parts.emplace_back(
        "Spreads/Spread_s.xml",
        std::string(kDecl) + "<idPkg:Spread " + kNs +
            " DOMVersion=\"19.0\"><Spread Self=\"s\" ItemTransform=\"1 0 0 1 0 0\">"
            "<Page Self=\"a\" Name=\"1\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 0 0\"/>"
            "<Page Self=\"b\" Name=\"2\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 300 0\"/>" +
            text_frame("f1", 200, 200, "1 0 0 1 20 20", " ParentStory=\"st\" NextTextFrame=\"f3\"") +
            "<Group Self=\"grp\" ItemTransform=\"1 0 0 1 0 0\">" +
            text_frame("g1", 100, 100, "1 0 0 1 20 250", " ParentStory=\"st2\"") + "</Group>" +
            text_frame("f3", 200, 200, "1 0 0 1 320 20", " ParentStory=\"st\" PreviousTextFrame=\"f1\"") +
            text_frame("f9", 100, 100, "1 0 0 1 -300 0", " ParentStory=\"st2\"") +
            "</Spread></idPkg:Spread>\n");
    parts.emplace_back("Stories/Story_st.xml",
                       std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\"><Story Self=\"st\">" +
                           psr("H1", csr("None", "Chapter one.", true)) +
                           psr("Body", csr("Name", "Alice") + csr("None", " met ") + csr("Name", "Bob", true)) +
                           psr("H1", csr("None", "Chapter two", true)) + psr("Body", csr("None", "More")) +
                           "</Story></idPkg:Story>\n");
    parts.emplace_back("Stories/Story_st2.xml",
                       std::string(kDecl) + "<idPkg:Story " + kNs + " DOMVersion=\"19.0\"><Story Self=\"st2\">" +
                           psr("H1", csr("None", "Appendix")) + "</Story></idPkg:Story>\n");
    return qv::test::zipfx::package_bytes(parts);
}

// A layout of the story with one run per CharacterStyleRange; `frames` gives each frame's Self
// and how many of the story's paragraphs it holds.
StoryLayout layout_of(idml::DocModel& model, const std::string& self,
                      const std::vector<std::pair<std::string, std::size_t>>& frames) {
    StoryLayout layout;
    const idml::StoryModel story = model.story_by_self(self);
    layout.story_self = self;
    layout.story_part = static_cast<std::uint32_t>(story.part);
    std::uint64_t paragraph_range = 0;
    story.node()->for_each_element([&](const svgscene::Node& e) {
        const std::string_view name = svgscene::local_name(e.name);
        if (name == "ParagraphStyleRange") {
            paragraph_range = e.nid;
            layout.paragraph_starts.push_back(layout.text.size());
        } else if (name == "CharacterStyleRange") {
            idml::proxy::ResolvedRun run;
            run.paragraph_range = paragraph_range;
            run.character_range = e.nid;
            for (const svgscene::Node& c : e.children) {
                if (svgscene::local_name(c.name) == "Content") run.text += idml::element_text(c);
                if (svgscene::local_name(c.name) == "Br") run.text += "\n";
            }
            layout.run_starts.push_back(layout.text.size());
            layout.text += run.text;
            layout.runs.push_back(run);
        }
    });
    std::size_t paragraph = 0;
    for (const auto& [frame, count] : frames) {
        idml::proxy::FrameLayout f;
        f.frame_self = frame;
        f.text_start = layout.paragraph_starts[paragraph];
        paragraph += count;
        const std::uint64_t end = paragraph < layout.paragraph_starts.size()
                                      ? layout.paragraph_starts[paragraph]
                                      : layout.text.size();
        f.frame_text = layout.text.substr(f.text_start, end - f.text_start);
        layout.frames.push_back(f);
    }
    layout.composed = true;
    return layout;
}

}  // namespace

TEST(RunningHeaders, StylesOnAPage) {
    idml::PackageScene package;
    ASSERT_TRUE(package.load(header_package()).ok);
    idml::DocModel model(&package);
    std::map<std::string, StoryLayout> layouts;
    layouts["st"] = layout_of(model, "st", {{"f1", 3}, {"f3", 1}});
    layouts["st2"] = layout_of(model, "st2", {{"g1", 1}});
    const idml::proxy::StoryLayoutLookup lookup = [&](const std::string& s) -> const StoryLayout* {
        const auto found = layouts.find(s);
        return found == layouts.end() ? nullptr : &found->second;
    };
    const idml::PageItemModel spread = model.item_by_self("s");
    const idml::PageModel a(model.item_by_self("a"));
    const idml::PageModel b(model.item_by_self("b"));
    const struct {
        const char* name;
        const idml::PageModel* page;
        RunningHeaderQuery query;
        bool resolved;
        const char* text;
    } cases[] = {
        {"first heading on a, without its paragraph end", &a, {"ParagraphStyle/H1", true, false}, true, "Chapter one."},
        {"last heading on a: the grouped frame comes later", &a, {"ParagraphStyle/H1", true, true}, true, "Appendix"},
        {"first body paragraph", &a, {"ParagraphStyle/Body", true, false}, true, "Alice met Bob"},
        {"body on b", &b, {"ParagraphStyle/Body", true, false}, true, "More"},
        {"no heading on b", &b, {"ParagraphStyle/H1", true, false}, true, ""},
        {"first character run", &a, {"CharacterStyle/Name", false, false}, true, "Alice"},
        {"last character run, without its line feed", &a, {"CharacterStyle/Name", false, true}, true, "Bob"},
        {"no style", &a, {"", true, false}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool resolved = !c.resolved;
        EXPECT_EQ(idml::proxy::running_header_on_page(model, *c.page, spread, c.query, lookup, resolved),
                  c.text);
        EXPECT_EQ(resolved, c.resolved);
    }
    // Without layouts nothing matches, but the page was searched.
    bool resolved = false;
    EXPECT_EQ(idml::proxy::running_header_on_page(model, a, spread, {"ParagraphStyle/H1", true, false},
                                                  nullptr, resolved),
              "");
    EXPECT_TRUE(resolved);
    // No page, or no spread: not searched.
    EXPECT_EQ(idml::proxy::running_header_on_page(model, idml::PageModel{}, spread,
                                                  {"ParagraphStyle/H1", true, false}, lookup, resolved),
              "");
    EXPECT_FALSE(resolved);
    EXPECT_EQ(idml::proxy::running_header_on_page(model, a, idml::PageItemModel{},
                                                  {"ParagraphStyle/H1", true, false}, lookup, resolved),
              "");
    EXPECT_FALSE(resolved);
}
