// Local re-projection of one page item: the refusals as one table, the projector state left as
// it was, and, on every real document, edited shapes whose local nodes and definitions are what
// a full projection of the edited document writes for them.
#include <gtest/gtest.h>

#include <filesystem>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/items/item_docs.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::projfx;
namespace proxy = idml::proxy;

namespace {

struct StateSnapshot {
    std::string stats;
    std::size_t paint = 0, clip = 0, filter = 0;
    std::string master_context;
    static StateSnapshot of(const proxy::ProxyProjector& p) {
        return {p.stats().summary() + std::to_string(p.stats().items) + "/" + std::to_string(p.stats().arrow_markers),
                p.paint_defs.size(), p.clip_defs.size(), p.filter_defs.size(), p.master_context_page};
    }
    bool operator==(const StateSnapshot& o) const {
        return stats == o.stats && paint == o.paint && clip == o.clip && filter == o.filter &&
               master_context == o.master_context;
    }
};

std::string joined(const std::vector<svgscene::Node>& nodes, const std::string& indent) {
    std::string out;
    for (const svgscene::Node& n : nodes) out += indent + n.to_xml() + "\n";
    return out;
}

}  // namespace

TEST(LocalItemProjection, RefusalsAndAcceptedItems) {
    DocSpec spec = items_doc();
    spec.spreads[0].body +=
        shape("Rectangle", "wrapped", " ItemTransform=\"1 0 0 1 0 0\"",
              "<TextWrapPreference TextWrapMode=\"BoundingBoxTextWrap\"/>" + path_geometry(box(0, 0, 5, 5))) +
        "<Rectangle Self=\"nolayer\" ItemTransform=\"1 0 0 1 0 0\">" + path_geometry(box(0, 0, 5, 5)) + "</Rectangle>" +
        shape("Rectangle", "grad", " FillColor=\"Gradient/G\" ItemTransform=\"1 0 0 1 0 0\"", path_geometry(box(0, 0, 5, 5))) +
        shape("Rectangle", "framed", " ItemTransform=\"1 0 0 1 0 0\"",
              path_geometry(box(0, 0, 5, 5)) + "<Image Self=\"fimg\" ItemTransform=\"1 0 0 1 0 0\"><Properties>"
              "<GraphicBounds Left=\"0\" Top=\"0\" Right=\"4\" Bottom=\"4\"/></Properties>"
              "<Link Self=\"fl\" LinkResourceURI=\"file:/x.png\"/></Image>");
    Doc doc(spec);
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    (void)projector.project(*doc.model);
    const StateSnapshot before = StateSnapshot::of(projector);
    const struct {
        const char* self;
        bool local;
        bool node;
        std::size_t nodes;
        std::size_t defs;
    } cases[] = {
        {"hid", true, true, 1, 0},       // one path, no definitions
        {"i9", true, true, 1, 0},
        {"g1", true, false, 1, 1},       // its arrowhead marker is a definition
        {"r1", true, false, 2, 0},       // the gap path goes before it
        {"framed", true, false, 3, 1},   // its picture group and clip, and an empty content group
        {"grad", false, false, 0, 0},    // gradient fill
        {"grp", false, false, 0, 0},     // group
        {"tf", false, false, 0, 0},      // text frame
        {"mbanner", false, false, 0, 0}, // master item
        {"wrapped", false, false, 0, 0}, // wrap
        {"nolayer", false, false, 0, 0}, // empty layer
        {"", false, false, 0, 0},
        {"gone", false, false, 0, 0},
        {"pg", true, true, 1, 0},        // inside a group, still on the spread part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.self);
        proxy::ProxyProjector::LocalItemProjection local;
        EXPECT_EQ(projector.project_page_item_local(*doc.model, c.self, "    ", local), c.local);
        if (c.local) {
            EXPECT_EQ(local.nodes.size(), c.nodes);
            EXPECT_EQ(local.defs.size(), c.defs);
        }
        svgscene::Node node;
        node.name = "untouched";
        EXPECT_EQ(projector.project_page_item_node_local(*doc.model, c.self, node), c.node);
        if (c.node) {
            EXPECT_EQ(node.name, "path");
            EXPECT_EQ(node.attr("data-idml-self"), c.self);
        } else {
            EXPECT_EQ(node.name, "untouched");
        }
        EXPECT_TRUE(StateSnapshot::of(projector) == before);
    }
    proxy::ProjectOptions master_edit;
    master_edit.single_spread_self = "m1";
    proxy::ProxyProjector editing(master_edit);
    proxy::ProxyProjector::LocalItemProjection local;
    EXPECT_FALSE(editing.project_page_item_local(*doc.model, "hid", "", local));
}

TEST(LocalItemProjection, EditedShapesOfRealDocumentsMatchTheFullProjection) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t compared = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene& package, idml::DocModel& model) {
        std::vector<idml::PageItemModel> shapes;
        for (const idml::SpreadModel& spread : model.spreads())
            for (const idml::PageItemModel& item : spread.child_items())
                if (item.kind() <= idml::kGraphicLineItem && !item.attr("ItemLayer").empty()) shapes.push_back(item);
        if (shapes.size() > 12) shapes.resize(12);  // enough of each document; the edits cycle
        proxy::ProxyProjector projector(proxy::ProjectOptions{});
        int edit = 0;
        for (const idml::PageItemModel& item : shapes) {
            const std::string self = item.attr("Self");
            idml::PackageTransaction txn = package.begin("edit");
            const idml::MatrixAttr m = item.item_transform();
            switch (edit++ % 5) {
            case 0: txn.set_attr(item.part, item.node_id, "StrokeWeight", std::string("3.5")); break;
            case 1:
                txn.set_attr(item.part, item.node_id, "ItemTransform",
                             std::to_string(m.matrix.a) + " " + std::to_string(m.matrix.b) + " " + std::to_string(m.matrix.c) +
                                 " " + std::to_string(m.matrix.d) + " " + std::to_string(m.matrix.tx + 12.5) + " " +
                                 std::to_string(m.matrix.ty - 3));
                break;
            case 2:
                txn.set_attr(item.part, item.node_id, "CornerOption", std::string("RoundedCorner"));
                txn.set_attr(item.part, item.node_id, "CornerRadius", std::string("4"));
                break;
            case 3:
                txn.set_attr(item.part, item.node_id, "RightLineEnd", std::string("TriangleArrowHead"));
                txn.set_attr(item.part, item.node_id, "StrokeColor", std::string("Color/Black"));
                txn.set_attr(item.part, item.node_id, "StrokeWeight", std::string("1"));
                break;
            default: txn.set_attr(item.part, item.node_id, "FillColor", std::string("Color/Black")); break;
            }
            ASSERT_TRUE(package.commit(txn));
            const std::string full = projector.project(model);
            const StateSnapshot before = StateSnapshot::of(projector);
            proxy::ProxyProjector::LocalItemProjection local;
            const bool ok = projector.project_page_item_local(model, self, "    ", local);
            EXPECT_TRUE(StateSnapshot::of(projector) == before);
            if (!ok) continue;  // wrap and the like: the caller re-projects the spread
            ++compared;
            // The item's elements, written where the spread writer put them, and its definitions.
            EXPECT_NE(full.find(joined(local.nodes, "    ")), std::string::npos) << self;
            for (const proxy::DefEntry& def : local.defs) EXPECT_NE(full.find(def.markup), std::string::npos) << def.id;
        }
    });
    EXPECT_GE(compared, 30u);
}
