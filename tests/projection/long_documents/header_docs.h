#pragma once
// A small laid-out document for the running-header and text-variable tests: pages a and b, a
// threaded story across them with headings, body text and named character runs, a second story
// in a grouped frame, and hand-built layouts of both.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/style_model.h"
#include "idml/package/package_scene.h"
#include "text/layout/story_layout.h"
#include "tests/projection/long_documents/navigation_docs.h"

namespace qv::test::headerfx {

inline const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline const char* kNs = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"";

inline std::string psr(const std::string& style, const std::string& inner) {
    return "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/" + style + "\">" + inner +
           "</ParagraphStyleRange>";
}
inline std::string csr(const std::string& style, const std::string& content, bool br = false) {
    return "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/" + style + "\"><Content>" +
           content + "</Content>" + (br ? "<Br/>" : "") + "</CharacterStyleRange>";
}

// Pages a (0..300) and b (300..600); story st runs through f1 (on a) and f3 (on b); story st2
// sits in g1, inside a group on a after f1; f9 lies on the pasteboard.
inline std::string header_package(const std::string& designmap_extra = "") {
    std::vector<std::pair<std::string, std::string>> parts;
    parts.emplace_back("META-INF/container.xml", qv::test::zipfx::kContainerXml);
    parts.emplace_back("designmap.xml",
                       std::string(kDecl) + "<Document " + kNs + " DOMVersion=\"19.0\" Self=\"d\">"
                       "<idPkg:Spread src=\"Spreads/Spread_s.xml\"/>"
                       "<idPkg:Story src=\"Stories/Story_st.xml\"/>"
                       "<idPkg:Story src=\"Stories/Story_st2.xml\"/>" + designmap_extra + "</Document>\n");
    parts.emplace_back(
        "Spreads/Spread_s.xml",
        std::string(kDecl) + "<idPkg:Spread " + kNs +
            " DOMVersion=\"19.0\"><Spread Self=\"s\" ItemTransform=\"1 0 0 1 0 0\">"
            "<Page Self=\"a\" Name=\"1\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 0 0\"/>"
            "<Page Self=\"b\" Name=\"2\" GeometricBounds=\"0 0 400 300\" ItemTransform=\"1 0 0 1 300 0\"/>" +
            navfx::text_frame("f1", 200, 200, "1 0 0 1 20 20", " ParentStory=\"st\" NextTextFrame=\"f3\"") +
            "<Group Self=\"grp\" ItemTransform=\"1 0 0 1 0 0\">" +
            navfx::text_frame("g1", 100, 100, "1 0 0 1 20 250", " ParentStory=\"st2\"") + "</Group>" +
            navfx::text_frame("f3", 200, 200, "1 0 0 1 320 20", " ParentStory=\"st\" PreviousTextFrame=\"f1\"") +
            navfx::text_frame("f9", 100, 100, "1 0 0 1 -300 0", " ParentStory=\"st2\"") +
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
inline idml::proxy::StoryLayout layout_of(idml::DocModel& model, const std::string& self,
                      const std::vector<std::pair<std::string, std::size_t>>& frames) {
    idml::proxy::StoryLayout layout;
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
            idml::proxy::StoryRun run;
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

// The document opened, with layouts of both stories and a lookup over them.
struct LaidOutDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
    std::map<std::string, idml::proxy::StoryLayout> layouts;

    explicit LaidOutDoc(const std::string& designmap_extra = "") {
        EXPECT_TRUE(package.load(header_package(designmap_extra)).ok);
        model = std::make_unique<idml::DocModel>(&package);
        layouts["st"] = layout_of(*model, "st", {{"f1", 3}, {"f3", 1}});
        layouts["st2"] = layout_of(*model, "st2", {{"g1", 1}});
    }
    [[nodiscard]] const idml::proxy::StoryLayout* layout(const std::string& self) const {
        const auto found = layouts.find(self);
        return found == layouts.end() ? nullptr : &found->second;
    }
    [[nodiscard]] std::function<const idml::proxy::StoryLayout*(const std::string&)> lookup() const {
        return [this](const std::string& self) { return layout(self); };
    }
};

}  // namespace qv::test::headerfx
