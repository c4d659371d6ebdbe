// Stories, the text-frame list, strict thread reads with their fault messages, and story frames
// with their column areas in spread coordinates, also for damaged threads.
#include <gtest/gtest.h>

#include "idml/model/paragraphs.h"
#include "idml/model/story_frames.h"
#include "tests/idml/model/deep_tree.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

namespace {

// A text frame of story u1 spanning (0,0)-(w,h) at (x, 0) with its links.
std::string frame(const std::string& self, const std::string& prev, const std::string& next,
                  double x = 0, const std::string& story = "u1", const std::string& inner = "",
                  double w = 300, double h = 200) {
    std::string attrs = " ParentStory=\"" + story + "\"";
    if (!prev.empty()) attrs += " PreviousTextFrame=\"" + prev + "\"";
    if (!next.empty()) attrs += " NextTextFrame=\"" + next + "\"";
    return "\t\t" + fx::item("TextFrame", self, 0, 0, w, h, "1 0 0 1 " + std::to_string(x) + " 0",
                             inner, attrs) + "\n";
}

fx::Doc doc_with_frames(const std::string& frames, const std::string& story_part = fx::story()) {
    auto parts = fx::with("Spreads/Spread_sa.xml",
                          fx::spread_part("sa", fx::page("pa1", -612) + fx::page("pa2", 0) + frames));
    parts["Stories/Story_u1.xml"] = story_part;
    return fx::Doc(parts);
}

std::vector<std::string> selfs(const std::vector<idml::TextFrameModel>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames) out.push_back(f.attr("Self"));
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Stories, StoriesBackingStoryAndFrameList) {
    fx::Doc d;
    const auto stories = d.model->stories();
    ASSERT_EQ(stories.size(), 1u);
    EXPECT_EQ(stories[0].attr("Self"), "u1");
    EXPECT_TRUE(d.model->story_by_self("u1").resolves());
    EXPECT_FALSE(d.model->story_by_self("tf1").resolves());  // not a story element
    EXPECT_FALSE(d.model->story_by_self("n").resolves());
    // Without a BackingStory entry the default path is looked at; here it is missing.
    EXPECT_FALSE(d.model->backing_story().resolves());
    fx::Doc with_backing(fx::with("XML/BackingStory.xml",
                                  std::string(fx::kDecl) + "<idPkg:BackingStory " + fx::kNs +
                                      "><XmlStory Self=\"xs\"/></idPkg:BackingStory>\n"));
    const idml::StoryModel backing = with_backing.model->backing_story();
    ASSERT_TRUE(backing.resolves());
    EXPECT_TRUE(backing.is_xml_story());
    // The nested frame is found; master frames would follow every spread frame.
    EXPECT_EQ(selfs(d.model->text_frames()), Names{"tf1"});
    const auto parent = d.model->text_frames()[0].parent_story();
    ASSERT_TRUE(parent.has_value());
    EXPECT_EQ(parent->attr("Self"), "u1");
}

TEST(Stories, MasterFramesFollowSpreadFramesAndRemovedStoriesAreSkipped) {
    auto parts = fx::default_parts();
    std::string master = fx::master_part();
    master.replace(master.find("\n\t</MasterSpread>"), 0,
                   "\n\t\t" + fx::item("TextFrame", "mtf", 0, 0, 5, 5, "1 0 0 1 0 0", "",
                                       " ParentStory=\"u1\""));
    parts["MasterSpreads/MasterSpread_m1.xml"] = master;
    fx::Doc d(parts);
    EXPECT_EQ(selfs(d.model->text_frames()), (Names{"tf1", "mtf"}));
    idml::PackageTransaction txn = d.package.begin("remove");
    ASSERT_TRUE(txn.remove_part(d.part("Stories/Story_u1.xml")));
    ASSERT_TRUE(d.package.commit(txn));
    EXPECT_TRUE(d.model->stories().empty());
}

TEST(Stories, CleanThreadAndStoryWithoutFrames) {
    fx::Doc d = doc_with_frames(frame("a", "n", "b") + frame("b", "a", "c", 320) +
                                frame("c", "b", "n", 640));
    const idml::ThreadReport r = d.model->story_by_self("u1").read_thread();
    EXPECT_TRUE(r.clean);
    EXPECT_FALSE(r.broken);
    EXPECT_EQ(selfs(r.frames), (Names{"a", "b", "c"}));
    EXPECT_TRUE(r.unreached.empty());
    const auto next = r.frames[0].next_frame();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->attr("Self"), "b");
    EXPECT_FALSE(r.frames[0].previous_frame().has_value());

    fx::Doc empty = doc_with_frames("");
    const idml::ThreadReport none = empty.model->story_by_self("u1").read_thread();
    EXPECT_TRUE(none.clean);
    EXPECT_TRUE(none.frames.empty());
}

TEST(Stories, BrokenThreadsNameTheirFirstFault) {
    struct Case {
        const char* what;
        std::string frames;
        Names read;
        Names unreached;
        std::string message;
    };
    const Case cases[] = {
        {"two heads", frame("a", "", "n") + frame("b", "n", "n"), {"a"}, {"b"},
         "2 frames of story 'u1' claim to be the head of the thread"},
        {"asymmetric", frame("a", "", "b") + frame("b", "x", "n"), {"a"}, {"b"},
         "frame 'a' links forward to 'b', whose PreviousTextFrame is 'x' \xE2\x80\x94 the "
         "thread is not symmetric"},
        {"next is a rectangle",
         frame("a", "", "r") + "\t\t" + fx::item("Rectangle", "r", 0, 0, 5, 5) + "\n", {"a"}, {},
         "NextTextFrame='r' on frame 'a' does not resolve to a text frame"},
        {"foreign story", frame("a", "", "b") + frame("b", "a", "n", 0, "u2"), {"a"}, {},
         "frame 'b' is linked from 'a' but belongs to story 'u2'"},
        {"loop", frame("a", "", "b") + frame("b", "a", "c") + frame("c", "b", "b"),
         {"a", "b", "c"}, {}, "frame 'c' links forward to 'b', whose PreviousTextFrame is 'a' "
                              "\xE2\x80\x94 the thread is not symmetric"},
        {"no head", frame("a", "c", "b") + frame("b", "a", "c") + frame("c", "b", "a"), {},
         {"a", "b", "c"},
         "no frame of story 'u1' claims to be the head (every frame has a PreviousTextFrame)"},
        {"orphan", frame("a", "", "n") + frame("b", "z", "n"), {"a"}, {"b"},
         "1 frame(s) of story 'u1' are not reachable from the head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx::Doc d = doc_with_frames(c.frames);
        const idml::StoryModel story = d.model->story_by_self("u1");
        const idml::ThreadReport r = story.read_thread();
        EXPECT_TRUE(r.broken);
        EXPECT_FALSE(r.clean);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(selfs(r.frames), c.read);
        EXPECT_EQ(selfs(r.unreached), c.unreached);
        bool broken = false;
        EXPECT_EQ(selfs(story.frames(&broken)), c.read);
        EXPECT_TRUE(broken);
    }
}

TEST(Stories, SelfLoopEndsTheWalk) {
    // A frame whose next names itself, with a symmetric back link.
    fx::Doc d = doc_with_frames(frame("a", "", "b") + frame("b", "a", "b"));
    const idml::ThreadReport r = d.model->story_by_self("u1").read_thread();
    EXPECT_EQ(selfs(r.frames), (Names{"a", "b"}));
    EXPECT_EQ(r.message, "frame 'b' links forward to 'b', whose PreviousTextFrame is 'a' "
                         "\xE2\x80\x94 the thread is not symmetric");
}

TEST(StoryFrames, DamagedThreadsStillFlowThroughEveryFrame) {
    // The strict read stops at a->b; the chain from a's NextTextFrame adds b and c back.
    fx::Doc asym = doc_with_frames(frame("a", "", "b") + frame("b", "x", "c", 320) +
                                   frame("c", "b", "n", 640));
    idml::StoryFrames sf = idml::StoryFrames::of_story(asym.model->story_by_self("u1"));
    EXPECT_TRUE(sf.thread_broken);
    EXPECT_EQ(selfs(sf.frames), (Names{"a", "b", "c"}));
    EXPECT_EQ(sf.self, "u1");

    // No head: frames no other frame names as next come first, each followed, then the rest.
    fx::Doc headless = doc_with_frames(frame("c", "b", "n") + frame("b", "q", "c") +
                                       frame("x", "y", "y") + frame("y", "x", "x"));
    sf = idml::StoryFrames::of_story(headless.model->story_by_self("u1"));
    EXPECT_EQ(selfs(sf.frames), (Names{"b", "c", "x", "y"}));
    EXPECT_EQ(sf.thread_message,
              "no frame of story 'u1' claims to be the head (every frame has a PreviousTextFrame)");
}

TEST(StoryFrames, ColumnAreasInSpreadCoordinatesAndDirection) {
    const std::string two_columns =
        "<TextFramePreference TextColumnCount=\"2\" TextColumnGutter=\"12\"/>";
    fx::Doc d = doc_with_frames(frame("a", "", "n", 100, "u1", two_columns));
    idml::StoryFrames sf = idml::StoryFrames::of_story(d.model->story_by_self("u1"));
    ASSERT_EQ(sf.areas.size(), 2u);
    EXPECT_TRUE(sf.thread_clean);
    EXPECT_FALSE(sf.reversed_columns);
    EXPECT_DOUBLE_EQ(sf.areas[0].column.width, 144);
    EXPECT_DOUBLE_EQ(sf.areas[1].column.x, 156);
    // The spread holds the frame at x 100.
    EXPECT_DOUBLE_EQ(sf.areas[1].bounds_in_spread.x, 256);
    EXPECT_DOUBLE_EQ(sf.areas[1].bounds_in_spread.height, 200);
    EXPECT_EQ(sf.areas[1].column_index, 1);
    EXPECT_EQ(sf.areas[1].frame_index, 0);

    std::string story = fx::story();
    story.replace(story.find("<StoryPreference Self=\"sp1\"/>"), 29,
                  "<StoryPreference Self=\"sp1\" StoryDirection=\"RightToLeftDirection\"/>");
    fx::Doc r = doc_with_frames(frame("a", "", "n", 0, "u1", two_columns), story);
    sf = idml::StoryFrames::of_story(r.model->story_by_self("u1"));
    EXPECT_TRUE(sf.reversed_columns);
    EXPECT_FALSE(sf.left_to_right);
    ASSERT_EQ(sf.areas.size(), 2u);
    EXPECT_DOUBLE_EQ(sf.areas[0].column.x, 156);  // column 0 is the rightmost
    EXPECT_EQ(sf.areas[0].column_index, 0);
}

TEST(StoryFrames, StoryCharacterCountCountsPlaceholders) {
    std::string story = fx::story();
    const std::size_t from = story.find("<ParagraphStyleRange");
    const std::size_t to = story.find("\n\t</Story>");
    story.replace(from, to - from,
                  "<ParagraphStyleRange><CharacterStyleRange><Content>ab</Content><Footnote/>"
                  "</CharacterStyleRange></ParagraphStyleRange>");
    fx::Doc d = doc_with_frames("", story);
    EXPECT_EQ(d.model->story_by_self("u1").character_count(), 5u);
    EXPECT_EQ(idml::StoryModel().character_count(), 0u);
}

TEST(Stories, TextFramesBelowADeepInsertedSubtreeAreFound) {
    // Transactions insert subtrees without the depth check that loading makes.
    fx::Doc d;
    qv::test::DeepChain chain = qv::test::deep_chain("Group", 200000, "TextFrame");
    chain.leaf->attrs.push_back({" ", "Self", true, '"', "deep", " Self=\"deep\"", false});
    const int part = d.part("Spreads/Spread_sb.xml");
    ASSERT_TRUE(d.commit([&](idml::PackageTransaction& txn) {
        (void)txn.insert_node(part, d.id_of("sb"), 0, std::move(chain.top));
    }));
    const auto frames = d.model->text_frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].attr("Self"), "deep");  // spread B comes first in designmap order
}
