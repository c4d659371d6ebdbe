// Gathering wrap obstacles from page items: orders with layer ranks, hidden items and layers
// that ignore wrap, a group that takes its child's wrap, master placement and clipping, group
// bounds, and groups nested far deeper than loading allows.
#include "text/story/wrap_obstacles.h"
#include "text/layout/wrap_obstacle_set.h"

#include <gtest/gtest.h>

#include "tests/idml/model/deep_tree.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using idml::proxy::WrapGatherContext;
using idml::proxy::WrapObstacle;

namespace {

std::string wrap(const std::string& mode = "BoundingBoxTextWrap",
                 const std::string& extra = "") {
    return "<TextWrapPreference Inverse=\"false\" ApplyToMasterPageOnly=\"false\" "
           "TextWrapSide=\"BothSides\" TextWrapMode=\"" +
           mode + "\"" + extra +
           "><Properties><TextWrapOffset Top=\"0\" Left=\"0\" Bottom=\"0\" Right=\"0\"/>"
           "</Properties></TextWrapPreference>";
}

std::string designmap_with_layers() {
    std::string d = fx::designmap();
    const std::string l2 = "<Layer Self=\"l2\" Name=\"Layer 2\"/>";
    d.replace(d.find(l2), l2.size(),
              l2 + "\n\t<Layer Self=\"lh\" Name=\"Hidden\" Visible=\"false\"/>"
                   "\n\t<Layer Self=\"li\" Name=\"Ignores\" IgnoreWrap=\"true\"/>");
    return d;
}

struct WrapDoc : fx::Doc {
    explicit WrapDoc(const std::string& body)
        : fx::Doc(fx::with(fx::with("Spreads/Spread_sb.xml",
                                    fx::spread_part("sb", fx::page("pb1", 0) + body)),
                           "designmap.xml", designmap_with_layers())) {}
    std::vector<idml::PageItemModel> top_items() { return item("sb").child_items(); }
};

std::vector<WrapObstacle> gather(WrapDoc& doc, WrapGatherContext& context) {
    std::vector<WrapObstacle> out;
    idml::proxy::gather_wrap_obstacles(doc.top_items(), context, out);
    return out;
}

}  // namespace

TEST(WrapObstacles, OrdersLayersVisibilityAndChildWraps) {
    WrapDoc doc(fx::item("Rectangle", "a", 0, 0, 100, 50, "1 0 0 1 0 -300", wrap(),
                         " ItemLayer=\"l1\"") +
                fx::item("Rectangle", "b", 0, 0, 100, 50, "1 0 0 1 0 -200", wrap(),
                         " ItemLayer=\"l2\"") +
                fx::item("Rectangle", "hid", 0, 0, 10, 10, "1 0 0 1 0 0", wrap(),
                         " Visible=\"false\"") +
                fx::item("Rectangle", "onhidden", 0, 0, 10, 10, "1 0 0 1 0 0", wrap(),
                         " ItemLayer=\"lh\"") +
                fx::item("Rectangle", "ignored", 0, 0, 10, 10, "1 0 0 1 0 0", wrap(),
                         " ItemLayer=\"li\"") +
                "<Group Self=\"g\" ItemTransform=\"1 0 0 1 0 0\">" +
                fx::item("Rectangle", "gc", 0, 0, 40, 20, "1 0 0 1 200 100",
                         wrap("JumpObjectTextWrap")) +
                "</Group>" + fx::item("Rectangle", "flat", 0, 0, 0, 20, "1 0 0 1 0 0", wrap()) +
                fx::item("Rectangle", "none", 0, 0, 10, 20, "1 0 0 1 0 0", wrap("None")));
    std::map<std::uint64_t, std::int32_t> orders;
    WrapGatherContext context;
    context.layer_ranks = std::map<std::string, std::int32_t>{{"l1", 0}, {"l2", 1}};
    context.default_rank = 5;
    context.orders_out = &orders;
    const std::vector<WrapObstacle> out = gather(doc, context);

    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].self, "a");
    EXPECT_EQ(out[0].order, 0);
    EXPECT_EQ(out[1].self, "b");
    EXPECT_EQ(out[1].order, 1000001);
    EXPECT_EQ(out[1].mode, "BoundingBoxTextWrap");
    // The group took its child's wrap and bounds, then the child made its own obstacle.
    EXPECT_EQ(out[2].self, "g");
    EXPECT_EQ(out[2].mode, "JumpObjectTextWrap");
    EXPECT_EQ(out[2].order, 5 + 5000000);
    EXPECT_EQ(out[2].member_ids, (std::vector<std::uint64_t>{doc.id_of("g"), doc.id_of("gc")}));
    EXPECT_EQ(out[3].self, "gc");
    EXPECT_EQ(out[3].order, 6 + 5000000);
    EXPECT_TRUE(out[3].member_ids.empty());
    EXPECT_DOUBLE_EQ(out[2].bounds.x, 200);
    EXPECT_DOUBLE_EQ(out[2].bounds.width, 40);
    EXPECT_DOUBLE_EQ(out[3].bounds.y, 100);
    // Hidden items and items on hidden or wrap-ignoring layers take orders all the same.
    EXPECT_EQ(orders.size(), 9u);
    EXPECT_EQ(orders[doc.id_of("hid")], 2 + 5000000);
    EXPECT_EQ(orders[doc.id_of("none")], 8 + 5000000);
    EXPECT_EQ(context.order, 9);
}

TEST(WrapObstacles, PageSidesFromThePageThatHoldsTheItem) {
    WrapDoc doc(fx::item("Rectangle", "a", 0, 0, 100, 50, "1 0 0 1 10 -300", wrap()) +
                fx::item("Rectangle", "off", 0, 0, 100, 50, "1 0 0 1 900 0", wrap()));
    WrapGatherContext context;
    context.pages = std::vector<idml::proxy::WrapPage>{{{0, -396, 612, 792}, -1}};
    const auto out = gather(doc, context);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].page_side, -1);
    EXPECT_EQ(out[1].page_side, 0);
}

TEST(WrapObstacles, MasterItemsArePlacedClippedAndSkipped) {
    WrapDoc doc(fx::item("Rectangle", "m", 0, 0, 100, 50, "1 0 0 1 0 0", wrap()) +
                fx::item("Rectangle", "only", 0, 0, 100, 50, "1 0 0 1 0 0",
                         wrap("BoundingBoxTextWrap", " ApplyToMasterPageOnly=\"true\"")) +
                fx::item("Rectangle", "over", 0, 0, 100, 50, "1 0 0 1 0 0", wrap()) +
                fx::item("Rectangle", "outside", 0, 0, 100, 50, "1 0 0 1 5000 0", wrap()));
    WrapGatherContext context;
    context.order = -1000000;
    context.from_master = true;
    context.transform = idml::Mat2x3{1, 0, 0, 1, 10, 20};
    context.clip = {0, 0, 60, 1000};
    context.page_side = 1;
    context.excluded = std::set<std::string>{"over"};
    const auto out = gather(doc, context);
    ASSERT_EQ(out.size(), 1u);
    const WrapObstacle& m = out[0];
    EXPECT_EQ(m.self, "m");
    EXPECT_TRUE(m.from_master);
    EXPECT_EQ(m.page_side, 1);
    EXPECT_EQ(m.order, -1000000);
    // Moved by (10, 20), then cut at the clip's right edge 60.
    EXPECT_DOUBLE_EQ(m.bounds.x, 10);
    EXPECT_DOUBLE_EQ(m.bounds.y, 20);
    EXPECT_DOUBLE_EQ(m.bounds.width, 50);
    EXPECT_DOUBLE_EQ(m.bounds.height, 50);
    // The overridden item takes no order; the others do.
    EXPECT_EQ(context.order, -1000000 + 3);

    WrapGatherContext empty_clip = context;
    empty_clip.clip = {};
    empty_clip.excluded.reset();
    EXPECT_TRUE(gather(doc, empty_clip).empty());
}

TEST(WrapObstacles, GroupBoundsAreTheUnionOfTheirMembers) {
    WrapDoc doc("<Group Self=\"g\" ItemTransform=\"1 0 0 1 100 0\">" + wrap() +
                fx::item("Rectangle", "c1", 0, 0, 10, 10, "1 0 0 1 0 0") +
                fx::item("Rectangle", "c2", 0, 0, 10, 10, "1 0 0 1 50 30") + "</Group>");
    const idml::Rect b = idml::proxy::item_spread_bounds(doc.item("g"));
    EXPECT_DOUBLE_EQ(b.x, 100);
    EXPECT_DOUBLE_EQ(b.y, 0);
    EXPECT_DOUBLE_EQ(b.width, 60);
    EXPECT_DOUBLE_EQ(b.height, 40);
    std::vector<std::uint64_t> ids;
    idml::proxy::collect_item_ids(doc.item("g"), ids);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{doc.id_of("g"), doc.id_of("c1"), doc.id_of("c2")}));
}

TEST(WrapObstacles, GroupsNestedFarBeyondTheLoadLimitAreWalkedWithoutRecursion) {
    // Transactions insert subtrees without the depth check that loading makes.
    WrapDoc doc("");
    const int depth = 100000;
    qv::test::DeepChain chain = qv::test::deep_chain("Group", depth, "Rectangle");
    chain.top.attrs.push_back({" ", "Self", true, '"', "outer", "", false, true});
    // The outer group wraps; the leaf carries the only path.
    svgscene::Node pref;
    pref.name = "TextWrapPreference";
    pref.attrs.push_back({" ", "TextWrapMode", true, '"', "BoundingBoxTextWrap", "", false, true});
    chain.top.children.insert(chain.top.children.begin(), pref);
    chain.leaf = nullptr;
    svgscene::Node* at = &chain.top.children.back();
    while (!at->children.empty()) at = &at->children.back();
    at->attrs.push_back({" ", "Self", true, '"', "leaf", "", false, true});
    svgscene::Node props, geometry, path_type, array;
    props.name = "Properties";
    geometry.name = "PathGeometry";
    path_type.name = "GeometryPathType";
    path_type.attrs.push_back({" ", "PathOpen", true, '"', "false", "", false, true});
    array.name = "PathPointArray";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {0, 20}, {30, 20}, {30, 0}}) {
        svgscene::Node point;
        point.name = "PathPointType";
        const std::string xy = std::to_string(x) + " " + std::to_string(y);
        for (const char* name : {"Anchor", "LeftDirection", "RightDirection"})
            point.attrs.push_back({" ", name, true, '"', xy, "", false, true});
        point.self_closing = true;
        array.children.push_back(point);
    }
    path_type.children.push_back(array);
    geometry.children.push_back(path_type);
    props.children.push_back(geometry);
    at->children.push_back(props);
    at->attrs.push_back({" ", "ItemTransform", true, '"', "1 0 0 1 7 9", "", false, true});

    const int part = doc.part("Spreads/Spread_sb.xml");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& txn) {
        (void)txn.insert_node(part, doc.id_of("sb"), 1, std::move(chain.top));
    }));

    std::map<std::uint64_t, std::int32_t> orders;
    WrapGatherContext context;
    context.orders_out = &orders;
    const auto out = gather(doc, context);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].self, "outer");
    EXPECT_EQ(out[0].order, 0);
    EXPECT_EQ(out[0].member_ids.size(), static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(out[0].member_ids.back(), doc.id_of("leaf"));
    EXPECT_DOUBLE_EQ(out[0].bounds.x, 7);
    EXPECT_DOUBLE_EQ(out[0].bounds.y, 9);
    EXPECT_DOUBLE_EQ(out[0].bounds.width, 30);
    EXPECT_EQ(orders.size(), static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(orders[doc.id_of("leaf")], depth);
    EXPECT_EQ(context.order, depth + 1);
}

namespace {

std::string master_with(const std::string& items,
                        const std::string& transform = "1 0 0 1 0 0") {
    return std::string(fx::kDecl) + "<idPkg:MasterSpread " + fx::kNs +
           " DOMVersion=\"19.0\">\n\t<MasterSpread Self=\"m1\" Name=\"A-Master\" NamePrefix=\"A\" "
           "ItemTransform=\"" + transform + "\">\n" +
           fx::page("mp1", -612) + fx::page("mp2", 0) + items +
           "\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
}

struct MasterDoc : fx::Doc {
    MasterDoc(const std::string& master_items, const std::string& spread_attrs = "",
              const std::string& page_extra = "",
              const std::string& master_transform = "1 0 0 1 0 0")
        : fx::Doc(fx::with(
              fx::with("MasterSpreads/MasterSpread_m1.xml",
                       master_with(master_items, master_transform)),
              "Spreads/Spread_sb.xml",
              fx::spread_part("sb",
                              fx::page("pb1", 0, 612, page_extra) +
                                  fx::item("Rectangle", "own", 0, 0, 50, 50, "1 0 0 1 100 0",
                                           wrap()),
                              spread_attrs))) {}
    std::vector<WrapObstacle> obstacles() {
        const int part = this->part("Spreads/Spread_sb.xml");
        auto all = model->spread_wrap_obstacles({part}, false);
        return all[part];
    }
};

}  // namespace

TEST(SpreadWrapObstacles, MasterItemsShowOnTheirPagesUnlessHiddenOrOverridden) {
    // The single document page shows the first master page (x -612 on the master spread); the
    // item lies half beyond that page's right edge.
    const std::string master_item = fx::item("Rectangle", "mw", 0, 0, 100, 40,
                                             "1 0 0 1 -50 -396", wrap());
    {
        MasterDoc doc(master_item);
        const auto list = doc.obstacles();
        ASSERT_EQ(list.size(), 2u);
        // Master items lie beneath the spread's own in stacking order.
        EXPECT_EQ(list[0].self, "mw");
        EXPECT_TRUE(list[0].from_master);
        EXPECT_EQ(list[0].order, -1000000);
        EXPECT_EQ(list[1].self, "own");
        EXPECT_EQ(list[1].order, 0);
        // Clipped at the page's right edge (x 612).
        EXPECT_DOUBLE_EQ(list[0].bounds.x + list[0].bounds.width, 612);
        EXPECT_DOUBLE_EQ(list[0].bounds.width, 50);
    }
    EXPECT_EQ(MasterDoc(master_item, " ShowMasterItems=\"false\"").obstacles().size(), 1u);
    // A master spread whose transform cannot be inverted adds nothing.
    EXPECT_EQ(MasterDoc(master_item, "", "", "0 0 0 0 0 0").obstacles().size(), 1u);
    {
        // The gathered set counts what came from masters, per spread and in all.
        MasterDoc doc(master_item);
        idml::proxy::WrapObstacleSet set;
        const int part = doc.part("Spreads/Spread_sb.xml");
        idml::proxy::collect_wrap_obstacles(*doc.model, {part}, set);
        EXPECT_EQ(set.master_total, 1u);
        EXPECT_EQ(set.master_obstacles.at(part), 1u);
    }
    EXPECT_EQ(MasterDoc(master_item, "", " OverrideList=\"mw own\"").obstacles().size(), 1u);
    const std::string master_only = fx::item(
        "Rectangle", "mo", 0, 0, 100, 40, "1 0 0 1 -50 -396",
        wrap("BoundingBoxTextWrap", " ApplyToMasterPageOnly=\"true\""));
    EXPECT_EQ(MasterDoc(master_only).obstacles().size(), 1u);
    // The master spread itself, asked for, has its own items only.
    MasterDoc doc(master_only);
    const int master_part = doc.part("MasterSpreads/MasterSpread_m1.xml");
    const auto masters = doc.model->spread_wrap_obstacles({master_part}, true);
    ASSERT_EQ(masters.at(master_part).size(), 1u);
    EXPECT_FALSE(masters.at(master_part)[0].from_master);
}
