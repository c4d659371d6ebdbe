// Story text of the real IDML files: every frame the layout filled has one text element, the
// frames of a thread carry the story's text in order with their raw offsets, every line starts
// inside its frame's text, nothing is left unresolved, expat reads every projection, and the
// projection does not depend on the number of layout workers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "projection/spreads/proxy_projector.h"
#include "projection/text/text_styling.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/expat_check.h"
#include "tests/projection/real_documents.h"

namespace {

struct TextElement {
    std::string story;
    std::string text;
    std::uint64_t raw_offset = 0;
    std::string next;
    std::string previous;
    std::vector<std::uint64_t> line_offsets;
};

// The text elements of document frames (not master copies), by frame Self.
std::map<std::string, std::vector<TextElement>> text_elements(const svgscene::Node& root) {
    std::map<std::string, std::vector<TextElement>> out;
    std::vector<const svgscene::Node*> stack = {&root};
    while (!stack.empty()) {
        const svgscene::Node* node = stack.back();
        stack.pop_back();
        for (const svgscene::Node& child : node->children) stack.push_back(&child);
        if (!node->is_element() || svgscene::local_name(node->name) != "text" || !node->find_attr("data-idml-story") ||
            !node->find_attr("data-idml-self"))
            continue;
        TextElement e;
        e.story = node->attr("data-idml-story");
        e.text = node->attr("data-ovra-text");
        e.raw_offset = std::stoull(node->attr("data-ovra-raw-offset"));
        e.next = node->attr("data-ovra-thread-next");
        e.previous = node->attr("data-idml-thread-prev");
        for (const svgscene::Node& line : node->children)
            if (line.is_element() && line.find_attr("data-ovra-loff"))
                e.line_offsets.push_back(std::stoull(line.attr("data-ovra-loff")));
        out[node->attr("data-idml-self")].push_back(e);
    }
    return out;
}

struct ThreadsEnv {
    explicit ThreadsEnv(const char* value) { setenv("OVRA_STORY_LAYOUT_THREADS", value, 1); }
    ~ThreadsEnv() { unsetenv("OVRA_STORY_LAYOUT_THREADS"); }
};

}  // namespace

TEST(StoryTextReal, FramesCarryTheirStoriesInThreadOrder) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t frames_checked = 0;
    std::size_t threaded = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        const std::string projected = projector.project(model);
        ASSERT_EQ(qv::test::projfx::expat_error(projected), "");
        EXPECT_EQ(projector.stats().unresolved, 0);
        const svgscene::Document doc = svgscene::parse_document(projected);
        const auto elements = text_elements(doc.root);
        for (const auto& [story_self, layout] : projector.committed_layouts) {
            std::uint64_t before = 0;
            std::string shown;
            for (const idml::proxy::FrameLayout& frame : layout.frames) {
                const auto found = elements.find(frame.frame_self);
                if (found != elements.end()) {
                    ASSERT_EQ(found->second.size(), 1u) << frame.frame_self;
                    const TextElement& e = found->second.front();
                    EXPECT_EQ(e.story, story_self);
                    EXPECT_EQ(e.text, frame.frame_text) << frame.frame_self;
                    if (!frame.frame_text.empty()) EXPECT_EQ(e.raw_offset, before) << frame.frame_self;
                    for (const std::uint64_t loff : e.line_offsets) EXPECT_LE(loff, e.text.size()) << frame.frame_self;
                    EXPECT_EQ(e.next, frame.next_self.empty() ? "" : "#" + idml::proxy::text_element_id(frame.next_self));
                    EXPECT_EQ(e.previous, frame.previous_self);
                    if (!e.next.empty()) ++threaded;
                    ++frames_checked;
                }
                if (!frame.frame_text.empty()) {
                    before = frame.text_start + frame.length();
                    shown += frame.frame_text;
                }
            }
            if (shown.empty()) continue;
            EXPECT_EQ(layout.text.compare(0, shown.size(), shown), 0) << story_self;
            if (!layout.overset) EXPECT_EQ(shown.size(), layout.text.size()) << story_self;
        }
    });
    EXPECT_GT(frames_checked, 0u);
    EXPECT_GT(threaded, 0u) << "the linked-frame documents thread their text elements";
}

TEST(StoryTextReal, OneOrFourWorkersProjectTheSameBytes) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        std::string one, four;
        {
            ThreadsEnv env("1");
            idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
            one = projector.project(model);
        }
        {
            ThreadsEnv env("4");
            idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
            four = projector.project(model);
        }
        EXPECT_TRUE(one == four);
    });
}

TEST(StoryTextReal, ReprojectionOverThePreviousSceneKeepsEveryByte) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t nodes = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        const svgscene::Document first = projector.project_document(model, nullptr);
        const std::string fresh = svgscene::parse_document(projector.project(model)).root.to_xml();
        EXPECT_EQ(first.root.to_xml(), fresh);
        // The second projection writes an empty text for each unchanged frame and takes the
        // previous scene's attribute back.
        const svgscene::Document again = projector.project_document(model, &first.root);
        EXPECT_EQ(again.root.to_xml(), fresh);
        nodes += projector.stats().nodes;
    });
    EXPECT_GT(nodes, 0u);
}
