// The checks run at commit: area frames follow their texts, and wrap texts are handed to the
// reflow hook when a shape they wrap around was edited.
#include "svgscene/core/frame_sync.h"

#include <gtest/gtest.h>

#include "svgscene/core/number_text.h"
#include "svgscene/core/perf_scope.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::text_of;

TEST(FrameSync, NumbersAreWrittenWithAtMostTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {3.0, "3"},   {-0.004, "0"},    {10.505, "10.51"},
                 {-2.345, "-2.35"}, {199, "199"}, {1e20, "100000000000000000000"}};
    for (const Case& c : cases) EXPECT_EQ(format_number_2dp(c.value), c.text) << c.value;
}

// The frame (node 4) after committing an edit of the text's x (node 3) to 10.
std::string frame_after_edit(const std::string& text_attrs, const std::string& frame_attrs,
                             bool frame_is_sibling = true) {
    std::string frame = "<rect id='f'" + frame_attrs + "/>";
    std::string source = "<svg><text id='t' data-ovra-area-shape='#f'" + text_attrs + "/>" +
                         (frame_is_sibling ? frame : "<g>" + frame + "</g>") + "</svg>";
    Scene scene(parse_document(source));
    std::uint64_t frame_id = frame_is_sibling ? 4 : 5;
    Transaction tx = scene.begin("Move");
    tx.set_attr(3, "x", "10");
    scene.commit(tx);
    return scene.find_node(frame_id)->to_xml();
}

TEST(FrameSync, AreaFramesFollowTheirTexts) {
    struct Case {
        const char* what;
        std::string text_attrs;
        std::string frame_attrs;
        std::string frame;
    } cases[] = {
        {"size and place", " data-ovra-area='200,100' y='20'", "",
         "<rect id='f' x='10.5' y='20.5' width='199' height='99'/>"},
        {"never below one", " data-ovra-area='0.5,0.5'", "",
         "<rect id='f' x='10.5' y='0.5' width='1' height='1'/>"},
        {"no comma", " data-ovra-area='200 100'", "", "<rect id='f'/>"},
        {"zero size", " data-ovra-area='0,100'", "", "<rect id='f'/>"},
        {"other text's frame", " data-ovra-area='200,100'", " data-ovra-area-text='#u'",
         "<rect id='f' data-ovra-area-text='#u'/>"},
        {"own text named", " data-ovra-area='200,100'", " data-ovra-area-text='t' width='199'",
         "<rect id='f' data-ovra-area-text='t' width='199' x='10.5' y='0.5' height='99'/>"},
        {"close enough", " data-ovra-area='2,2'",
         " x='10.5000001' y='0.5' width='1' height='1'",
         "<rect id='f' x='10.5000001' y='0.5' width='1' height='1'/>"},
        {"transform copied", " data-ovra-area='2,2' transform='rotate(5)'",
         " x='10.5' y='0.5' width='1' height='1'",
         "<rect id='f' x='10.5' y='0.5' width='1' height='1' transform='rotate(5)'/>"},
        {"transform removed", " data-ovra-area='2,2'",
         " x='10.5' y='0.5' width='1' height='1' transform='scale(2)'",
         "<rect id='f' x='10.5' y='0.5' width='1' height='1'/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_after_edit(c.text_attrs, c.frame_attrs), c.frame) << c.what;
    }
    EXPECT_EQ(frame_after_edit(" data-ovra-area='200,100'", "", false), "<rect id='f'/>");
}

TEST(FrameSync, FrameEditsShareTheUndoStepOfTheText) {
    const std::string source =
        "<svg><text id='t' x='0' y='0' data-ovra-area='20,10' data-ovra-area-shape='f'/>"
        "<rect id='f' x='0.5' y='0.5' width='19' height='9'/></svg>";
    Scene scene(parse_document(source));
    std::uint64_t rev = scene.revision;
    Transaction tx = scene.begin("Move");
    tx.set_attr(3, "x", "5");
    tx.set_attr(3, "y", "7");
    scene.commit(tx);
    ASSERT_EQ(scene.history.entries.size(), 1u);
    ChangeSet& step = *scene.history.entries.back();
    EXPECT_EQ(step.changes.size(), 4u);  // text x, y; frame x, y
    EXPECT_EQ(scene.revision - rev, step.applied_count);
    EXPECT_EQ(scene.find_node(4)->attr("x"), "5.5");
    scene.replay(step, Direction::undo);
    EXPECT_EQ(text_of(scene), source);
}

// The pairing is derived once and kept between commits; edits of ids, references and structure,
// and undo, must all be seen by the next commit.
TEST(FrameSync, PairingFollowsEditsOfReferencesStructureAndUndo) {
    Scene scene(parse_document(
        "<svg><text id='t' data-ovra-area='3,3' data-ovra-area-shape='f'/>"
        "<rect id='f'/><rect id='g'/><g/></svg>"));
    auto move_text = [&](const char* x) {
        Transaction tx = scene.begin("Move");
        tx.set_attr(3, "x", x);
        scene.commit(tx);
    };
    auto edit = [&](const std::function<void(Transaction&)>& fn) {
        Transaction tx = scene.begin("Edit");
        fn(tx);
        scene.commit(tx);
    };
    move_text("1");
    EXPECT_EQ(scene.find_node(4)->attr("x"), "1.5");
    edit([](Transaction& tx) { tx.set_attr(3, "data-ovra-area-shape", "#g"); });
    move_text("2");
    EXPECT_EQ(scene.find_node(4)->attr("x"), "1.5");
    EXPECT_EQ(scene.find_node(5)->attr("x"), "2.5");
    scene.replay(*scene.history.entries.back(), Direction::undo);
    scene.replay(*scene.history.entries[1], Direction::undo);  // back to frame f
    move_text("3");
    EXPECT_EQ(scene.find_node(4)->attr("x"), "3.5");
    edit([](Transaction& tx) { tx.reorder(4, 6, 0); });  // the frame is no sibling any more
    move_text("4");
    EXPECT_EQ(scene.find_node(4)->attr("x"), "3.5");
    edit([](Transaction& tx) { tx.set_attr(5, "id", "f"); });  // ...but g can be named f
    move_text("5");
    EXPECT_EQ(scene.find_node(5)->attr("x"), "5.5");
}

struct HookCalls {
    std::vector<std::uint64_t> texts;
};

TEST(FrameSync, WrapTextsAreReflowedWhenTheirTargetsChange) {
    const std::string source =
        "<svg><text data-ovra-area='9,9' data-ovra-wrap-targets='#a, b'/>"
        "<g><rect id='a'/></g><rect id='b'/><rect id='c'/></svg>";
    HookCalls calls;
    install_area_wrap_reflow_hook([&](Scene&, Transaction&, std::uint64_t id) {
        calls.texts.push_back(id);
        return true;
    });
    struct Case {
        const char* what;
        std::function<void(Transaction&)> edit;
        std::size_t calls;
    } cases[] = {
        {"a group around a target", [](Transaction& tx) { tx.set_attr(4, "x", "1"); }, 1},
        {"a target removed", [](Transaction& tx) { tx.remove(6); }, 1},
        {"an unrelated shape", [](Transaction& tx) { tx.set_attr(7, "x", "1"); }, 0},
    };
    for (const Case& c : cases) {
        calls.texts.clear();
        Scene scene(parse_document(source));
        Transaction tx = scene.begin("Edit");
        c.edit(tx);
        scene.commit(tx);
        EXPECT_EQ(calls.texts.size(), c.calls) << c.what;
        if (!calls.texts.empty()) {
            EXPECT_EQ(calls.texts[0], 3u) << c.what;
        }
    }
    install_area_wrap_reflow_hook({});
}

std::vector<std::string> g_labels;
std::uint64_t begin_stamp() { return 1; }
void end_stamp(std::uint64_t, const char* label, const char*) { g_labels.emplace_back(label); }

TEST(FrameSync, TheWrapCheckIsTracedOnlyWhenAHookIsInstalled) {
    perf_begin_hook = &begin_stamp;
    perf_end_hook = &end_stamp;
    g_labels.clear();
    Scene scene(parse_document("<svg><rect x='0'/></svg>"));
    Transaction tx = scene.begin("Edit");
    tx.set_attr(3, "x", "1");
    scene.commit(tx);
    perf_begin_hook = nullptr;
    perf_end_hook = nullptr;
    EXPECT_EQ(g_labels, std::vector<std::string>{"commit: area-frame pair net"});
}

}  // namespace
}  // namespace svgscene
