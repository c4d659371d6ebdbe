// The story fingerprints: the mixing step's golden values, layout signatures without paint, and
// on a real document, which transaction edits move the chain digest and the two key words.
#include "text/story/story_chain_digest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "svgscene/core/xml_reader.h"
#include "tests/support/temp_dir.h"
#include "text/story/layout_hash.h"

using namespace idml::proxy;

TEST(LayoutHash, GoldenMixes) {
    EXPECT_EQ(mix_word(0, 1), 0x100000009b3ULL);
    EXPECT_EQ(mix_word(kLayoutHashSeed, 0), 0x44bd2bd65625a93aULL);
    // An empty text mixes only its length 0.
    EXPECT_EQ(mix_text(kLayoutHashSeed, ""), 0x44bd2bd65625a93aULL);
    // One whole little-endian word, two tail bytes, then the length.
    EXPECT_EQ(mix_text(kLayoutHashSeed, "abcdefghij"), 0x3592a03555ef8814ULL);
    // A negative integer is widened with its sign.
    EXPECT_EQ(mix_integer(kLayoutHashSeed, -1), 0xbb42d32e56259fe8ULL);
    EXPECT_EQ(mix_flag(0, true), mix_word(0, 1));
    EXPECT_EQ(mix_real(0, 0.0), mix_word(0, 0));
}

TEST(LayoutSignature, LeavesOutPaintAndTransparency) {
    const auto doc = svgscene::parse_document(
        "<TextFrame Self=\"f\" FillColor=\"Color/Red\" ItemTransform=\"1 0 0 1 0 0\" "
        "StrokeTint=\"20\" Nonprinting=\"true\">\n  <Properties><PathGeometry/></Properties>\n"
        "  <TransparencySetting><BlendingSetting Opacity=\"50\"/></TransparencySetting>"
        "<StrokeTransparencySetting/><TextFramePreference TextColumnCount=\"2\"/></TextFrame>");
    const svgscene::Node* frame = svgscene::Node::first_element_child(&doc.root);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(layout_signature(*frame),
              "<TextFrame Self=\"f\" ItemTransform=\"1 0 0 1 0 0\">"
              "<Properties><PathGeometry/></Properties>"
              "<TextFramePreference TextColumnCount=\"2\"/></TextFrame>");
}

namespace {

const char* kStory = "2p462ebmzvx";
const char* kFrame = "TextFrame_kgpb1tky1te";
const char* kOther = "TextFrame_xpgr7fzgc5d";

struct Fingerprints {
    std::uint64_t digest;
    StoryLayoutKey key;
};

struct MultirunDoc {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;

    explicit MultirunDoc(const std::string& file) {
        EXPECT_TRUE(package.load(qv::test::read_file(file)).ok);
        model = std::make_unique<idml::DocModel>(&package);
    }
    Fingerprints now() {
        const idml::StoryModel story = model->story_by_self(kStory);
        const idml::StoryFrames chain = idml::StoryFrames::of_story(story);
        const std::uint64_t digest = model->story_chain_digest(chain);
        return {digest, story_layout_key(*model, story, &chain)};
    }
    idml::PartNodeRef ref(const std::string& self) { return model->find_self(self); }
    std::uint64_t child_id(const std::string& self, const std::string& name) {
        const svgscene::Node* n = model->resolve(ref(self));
        for (const svgscene::Node& c : n->children)
            if (c.is_element() && c.name == name) return c.nid;
        return 0;
    }
    template <typename Edit>
    void commit(Edit&& edit) {
        idml::PackageTransaction txn = package.begin("edit");
        edit(txn);
        ASSERT_TRUE(package.commit(txn));
    }
};

}  // namespace

TEST(StoryChainDigest, MovesWithLayoutEditsAndNotWithPaint) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string file = dir + "/ElyaConrad__idml__feat-text-multirun.idml";
    if (dir.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "no real documents here";
    MultirunDoc doc(file);
    const idml::PartNodeRef frame = doc.ref(kFrame);
    const Fingerprints start = doc.now();
    // The digest handed in is used as is; without one the chain is read again to the same value.
    const idml::StoryModel story = doc.model->story_by_self(kStory);
    EXPECT_EQ(story_layout_key(*doc.model, story, nullptr, start.digest), start.key);
    EXPECT_EQ(story_layout_key_primary(*doc.model, story), start.key.primary);

    // Paint only: a fill colour, a transparency child.
    doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(frame.part, frame.node, "FillColor", std::string("Color/Black"));
    });
    svgscene::Node transparency;
    transparency.name = "FillTransparencySetting";
    transparency.self_closing = true;
    doc.commit([&](idml::PackageTransaction& t) {
        (void)t.insert_node(frame.part, frame.node, 0, transparency);
    });
    const Fingerprints painted = doc.now();
    EXPECT_EQ(painted.digest, start.digest);
    // The spread part's generation is no input of the key: paint keeps it whole.
    EXPECT_EQ(painted.key, start.key);

    struct Step {
        const char* what;
        std::function<void(idml::PackageTransaction&)> edit;
    } steps[] = {
        {"move the frame",
         [&](idml::PackageTransaction& t) {
             t.set_attr(frame.part, frame.node, "ItemTransform", std::string("1 0 0 1 5 7"));
         }},
        {"two columns",
         [&](idml::PackageTransaction& t) {
             t.set_attr(frame.part, doc.child_id(kFrame, "TextFramePreference"),
                        "TextColumnCount", std::string("2"));
         }},
        {"a wrap on the other frame",
         [&](idml::PackageTransaction& t) {
             const idml::PartNodeRef other = doc.ref(kOther);
             t.set_attr(other.part, doc.child_id(kOther, "TextWrapPreference"), "TextWrapMode",
                        std::string("BoundingBoxTextWrap"));
         }},
    };
    std::uint64_t last = painted.digest;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        doc.commit(step.edit);
        const Fingerprints after = doc.now();
        EXPECT_NE(after.digest, last);
        EXPECT_NE(after.key.primary, start.key.primary);
        last = after.digest;
    }

    // The story's own text moves the primary word only.
    const Fingerprints before_text = doc.now();
    const int story_part = doc.package.part_index(std::string("Stories/Story_") + kStory + ".xml");
    ASSERT_GE(story_part, 0);
    // Replace the first Content element with one that says something else.
    const svgscene::Node* range = nullptr;
    std::size_t index = 0;
    doc.model->resolve(doc.ref(kStory))->for_each_element([&](const svgscene::Node& e) {
        if (range) return;
        for (std::size_t i = 0; i < e.children.size(); ++i)
            if (e.children[i].is_element() && e.children[i].name == "Content") {
                range = &e;
                index = i;
                return;
            }
    });
    ASSERT_NE(range, nullptr);
    const std::uint64_t range_id = range->nid;
    const std::uint64_t content_id = range->children[index].nid;
    svgscene::Node content = range->children[index];
    svgscene::Node text;
    text.kind = svgscene::NodeKind::text;
    text.raw = "Edited";
    content.children = {text};
    doc.commit([&](idml::PackageTransaction& t) {
        t.remove_node(story_part, content_id);
        (void)t.insert_node(story_part, range_id, index, content);
    });
    const Fingerprints after_text = doc.now();
    EXPECT_EQ(after_text.digest, before_text.digest);
    EXPECT_NE(after_text.key.primary, before_text.key.primary);
    EXPECT_EQ(after_text.key.secondary, before_text.key.secondary);

    // The styles move both.
    const int styles = doc.model->styles_part();
    const svgscene::Node* styles_root = doc.model->part_root_element(styles);
    ASSERT_NE(styles_root, nullptr);
    const std::uint64_t styles_root_id = styles_root->nid;
    doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(styles, styles_root_id, "DOMVersion", std::string("21.0"));
    });
    const Fingerprints after_styles = doc.now();
    EXPECT_NE(after_styles.key.primary, after_text.key.primary);
    EXPECT_NE(after_styles.key.secondary, after_text.key.secondary);
}

TEST(StoryChainDigest, AnUnresolvableStoryHasTheSeedKey) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string file = dir + "/ElyaConrad__idml__feat-text-multirun.idml";
    if (dir.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "no real documents here";
    MultirunDoc doc(file);
    const idml::StoryModel gone(doc.model.get(), 999, 12345);
    const StoryLayoutKey key = story_layout_key(*doc.model, gone, nullptr, 77);
    EXPECT_EQ(key.primary, kLayoutHashSeed);
    EXPECT_EQ(key.secondary, kLayoutHashSeed);
    // A chain with no frame hashes its counts and the thread flag only.
    idml::StoryFrames empty;
    std::uint64_t h = mix_count(kLayoutHashSeed, 0);
    h = mix_count(h, 0);
    h = mix_flag(h, false);
    EXPECT_EQ(doc.model->story_chain_digest(empty), h);
}
