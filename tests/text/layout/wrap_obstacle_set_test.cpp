// Wrap obstacles of spreads as the layout takes them: which obstacles reach a cell and in which
// coordinates, the wrap rule that keeps obstacles painted below a frame out of it, and the
// per-scope cache that must follow every edit of the document.
#include "text/layout/wrap_obstacle_set.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/layout/cell_area_attrs.h"
#include "text/layout/layout_contexts.h"
#include "text/story/story_chain_digest.h"

namespace fx = qv::test::modelfx;
using idml::proxy::LayoutCell;
using idml::proxy::WrapObstacleSet;

namespace {

std::string wrap(const std::string& mode = "BoundingBoxTextWrap", bool inverse = false) {
    return std::string("<TextWrapPreference Inverse=\"") + (inverse ? "true" : "false") +
           "\" ApplyToMasterPageOnly=\"false\" TextWrapSide=\"BothSides\" TextWrapMode=\"" + mode +
           "\"><Properties><TextWrapOffset Top=\"0\" Left=\"0\" Bottom=\"0\" Right=\"0\"/>"
           "</Properties></TextWrapPreference>";
}

std::string frame(const std::string& inner = "") {
    return fx::item("TextFrame", "tf", 0, 0, 200, 100, "1 0 0 1 0 0", inner,
                    " ParentStory=\"u1\"");
}

// An obstacle "ob" covering (x0, y0)-(x1, y1) of the spread.
std::string obstacle(double x0, double y0, double x1, double y1,
                     const std::string& mode = "BoundingBoxTextWrap", bool inverse = false) {
    return fx::item("Rectangle", "ob", x0, y0, x1, y1, "1 0 0 1 0 0", wrap(mode, inverse));
}

struct WrapDoc : fx::Doc {
    explicit WrapDoc(const std::string& body, bool beneath_only = false)
        : fx::Doc([&] {
              auto parts =
                  fx::with("Spreads/Spread_sa.xml", fx::spread_part("sa", fx::page("pa1", 0) + body));
              if (beneath_only)
                  parts["Resources/Preferences.xml"] =
                      fx::preferences("\t<TextPreference ZOrderTextWrap=\"true\"/>\n");
              return parts;
          }()) {}

    LayoutCell cell(idml::Mat2x3 to_spread = {}) {
        LayoutCell c;
        c.frame_ref = model->find_self("tf");
        c.width = 200;
        c.height = 100;
        c.to_spread = to_spread;
        c.spread_bounds = idml::transformed_bounds(to_spread, {0, 0, 200, 100});
        return c;
    }

    // The Self of every exclusion the cell's area receives.
    std::vector<std::string> ids(const LayoutCell& c, svgscene::AreaAttrs* area = nullptr) {
        std::vector<svgscene::AreaAttrs> out;
        std::vector<std::vector<std::string>> ids;
        std::uint64_t wrapped = 0;
        idml::proxy::build_cell_area_attrs(*model, {c}, {}, false, nullptr, nullptr, {}, out,
                                           wrapped, nullptr, nullptr, false, true, nullptr, &ids);
        EXPECT_EQ(ids.size(), 1u);
        EXPECT_EQ(ids[0].size(), out[0].wrap_shapes.size());
        EXPECT_EQ(wrapped, out[0].wrap_shapes.empty() ? 0u : 1u);
        if (area) *area = out[0];
        return ids[0];
    }
};

}  // namespace

TEST(WrapObstacleSet, WhichObstaclesReachACell) {
    struct Case {
        const char* name;
        std::string body;
        bool beneath_only;
        bool reaches;
    };
    const std::string group_with_frame =
        "<Group Self=\"g\" ItemTransform=\"1 0 0 1 0 0\">" + wrap() + frame() +
        fx::item("Rectangle", "r", 150, 50, 300, 150) + "</Group>";
    const Case cases[] = {
        {"overlapping bounding box", frame() + obstacle(50, 20, 80, 40), false, true},
        {"bounding box above the cell", frame() + obstacle(50, -60, 80, -10), false, false},
        {"bounding box below the cell", frame() + obstacle(50, 100, 80, 140), false, false},
        {"bounding box beside the cell", frame() + obstacle(200, 20, 260, 40), false, false},
        {"next column above the cell", frame() + obstacle(50, -60, 80, -10, "NextColumnTextWrap"),
         false, true},
        {"inverted next column above", frame() + obstacle(50, -60, 80, -10, "NextColumnTextWrap", true),
         false, false},
        {"the frame's own wrap", frame(wrap()), false, false},
        {"a group holding the frame", group_with_frame, false, false},
        {"frame ignores wrap",
         fx::item("TextFrame", "tf", 0, 0, 200, 100, "1 0 0 1 0 0",
                  "<TextFramePreference IgnoreWrap=\"true\"/>") +
             obstacle(50, 20, 80, 40),
         false, false},
        {"beneath-only, obstacle painted below", obstacle(50, 20, 80, 40) + frame(), true, false},
        {"beneath-only, obstacle painted above", frame() + obstacle(50, 20, 80, 40), true, true},
        {"painted below without the rule", obstacle(50, 20, 80, 40) + frame(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrapDoc doc(c.body, c.beneath_only);
        const std::vector<std::string> ids = doc.ids(doc.cell());
        if (c.reaches) {
            ASSERT_FALSE(ids.empty());
            for (const std::string& id : ids) EXPECT_EQ(id, "ob");
        } else {
            EXPECT_TRUE(ids.empty());
        }
    }
}

TEST(WrapObstacleSet, ObstaclesAreMappedIntoARotatedCellAndASingularCellTakesNone) {
    // The cell turned a quarter: inner (x, y) lies at spread (300 - y, x).
    WrapDoc doc(frame() + obstacle(250, 20, 280, 40));
    svgscene::AreaAttrs area;
    ASSERT_EQ(doc.ids(doc.cell({0, 1, -1, 0, 300, 0}), &area),
              std::vector<std::string>{"ob"});
    ASSERT_EQ(area.wrap_shapes.size(), 1u);
    EXPECT_DOUBLE_EQ(area.wrap_shapes[0].x, 20);
    EXPECT_DOUBLE_EQ(area.wrap_shapes[0].width, 20);
    EXPECT_DOUBLE_EQ(area.wrap_shapes[0].y, 20);
    EXPECT_DOUBLE_EQ(area.wrap_shapes[0].height, 30);
    // Unturned, the same obstacle lies beside the cell.
    EXPECT_TRUE(doc.ids(doc.cell()).empty());
    EXPECT_TRUE(doc.ids(doc.cell({0, 0, 0, 0, 0, 0})).empty());
}

TEST(WrapObstacleSet, TheScopeCacheAnswersAsTheGatheringUntilAnEditAndFreshAfterIt) {
    WrapDoc doc(frame() + obstacle(50, 20, 80, 40));
    const int spread = doc.part("Spreads/Spread_sa.xml");
    auto gathered = [&](bool cached) {
        WrapObstacleSet set;
        set.beneath_only = idml::proxy::text_wrap_beneath_only(*doc.model);
        if (cached)
            idml::proxy::wrap_obstacles_for_spreads(*doc.model, {spread}, set);
        else
            idml::proxy::collect_wrap_obstacles(*doc.model, {spread}, set);
        return set.obstacles.at(spread);
    };
    auto same = [](const std::vector<idml::proxy::WrapObstacle>& a,
                   const std::vector<idml::proxy::WrapObstacle>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].self != b[i].self || a[i].bounds.x != b[i].bounds.x ||
                a[i].bounds.y != b[i].bounds.y || a[i].order != b[i].order)
                return false;
        return true;
    };

    const idml::proxy::DocumentMemoScope outer(*doc.model);
    const auto story = doc.model->story_by_self("u1");
    const auto key_before = idml::proxy::story_layout_key(*doc.model, story, nullptr, std::nullopt);
    ASSERT_EQ(gathered(true).size(), 1u);
    EXPECT_TRUE(same(gathered(true), gathered(false)));
    EXPECT_FALSE(idml::proxy::text_wrap_beneath_only(*doc.model));

    // Move the obstacle and turn the beneath-only rule on, inside the same open scope (and a
    // nested one for the same document, which keeps the outer map).
    const auto ob = doc.model->find_self("ob");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(ob.part, ob.node, "ItemTransform", std::string("1 0 0 1 10 30"));
    }));
    const idml::proxy::DocumentMemoScope nested(*doc.model);
    const auto moved = gathered(true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_DOUBLE_EQ(moved[0].bounds.x, 60);
    EXPECT_DOUBLE_EQ(moved[0].bounds.y, 50);
    EXPECT_TRUE(same(moved, gathered(false)));
    EXPECT_NE(idml::proxy::story_layout_key(*doc.model, story, nullptr, std::nullopt).primary,
              key_before.primary);

    // Inside an open transaction the live scene already holds the edit: no cached answer.
    idml::PackageTransaction open = doc.package.begin("move again");
    open.set_attr(ob.part, ob.node, "ItemTransform", std::string("1 0 0 1 20 30"));
    const auto pending = gathered(true);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0].bounds.x, 70);
    EXPECT_TRUE(same(pending, gathered(false)));
    open.rollback();
}

TEST(WrapObstacleSet, TheRememberedWrapRuleFollowsAnEditInsideTheScope) {
    WrapDoc doc(frame() + obstacle(50, 20, 80, 40), true);
    const idml::proxy::DocumentMemoScope scope(*doc.model);
    EXPECT_TRUE(idml::proxy::text_wrap_beneath_only(*doc.model));
    const svgscene::Node* pref = doc.model->preference("TextPreference");
    ASSERT_NE(pref, nullptr);
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(doc.model->preferences_part(), pref->nid, "ZOrderTextWrap",
                   std::string("false"));
    }));
    EXPECT_FALSE(idml::proxy::text_wrap_beneath_only(*doc.model));
}
