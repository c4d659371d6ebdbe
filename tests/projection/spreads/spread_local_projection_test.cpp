// Local re-projection of one spread: the refusals as one table, the spread's nodes, guides layer
// and definitions equal to what a whole projection writes, a story change that reaches another
// spread refused, the projector's state put back also when a writer throws, and the real
// documents edited and compared with a fresh whole projection.
#include <gtest/gtest.h>

#include <stdexcept>

#include "idml/package/package_transaction.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/real_documents.h"
#include "tests/projection/spreads/projector_docs.h"

namespace fx = qv::test::projfx;
namespace proxy = idml::proxy;

namespace {

std::string frame(const std::string& self, const std::string& story, const std::string& thread = "") {
    return "<TextFrame Self=\"" + self + "\" ParentStory=\"" + story + "\"" + thread +
           " ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry><GeometryPathType "
           "PathOpen=\"false\"><PathPointArray><PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 60\"/>"
           "<PathPointType Anchor=\"200 60\"/><PathPointType Anchor=\"200 0\"/></PathPointArray>"
           "</GeometryPathType></PathGeometry></Properties></TextFrame>";
}

std::string story_part(const std::string& self, const std::string& range, const std::string& text) {
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + " DOMVersion=\"19.0\"><Story Self=\"" + self +
           "\"><ParagraphStyleRange><CharacterStyleRange Self=\"" + range + "\"><Content>" + text +
           "</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n";
}

// Three spreads: story u0 alone in f0 on s0; story w threaded from g1 on s1 into g2 on s2; a
// rectangle with an arrowhead (a definition) on s0 and guides on every page.
fx::DocSpec text_doc() {
    fx::DocSpec spec = fx::stacked_doc(3);
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u0.xml\"/><idPkg:Story src=\"Stories/Story_w.xml\"/>";
    spec.extra_parts.emplace_back("Stories/Story_u0.xml", story_part("u0", "c0", "Alone on its spread"));
    std::string long_text;
    for (int i = 0; i < 40; ++i) long_text += "word" + std::to_string(i) + " ";
    spec.extra_parts.emplace_back("Stories/Story_w.xml", story_part("w", "cw", long_text));
    spec.spreads[0].body += frame("f0", "u0") +
                            fx::rect("r0",
                                     "<Properties><PathGeometry><GeometryPathType PathOpen=\"true\"><PathPointArray>"
                                     "<PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"100 100\"/>"
                                     "</PathPointArray></GeometryPathType></PathGeometry></Properties>",
                                     " ItemLayer=\"l1\" StrokeWeight=\"2\" RightLineEnd=\"TriangleArrowHead\"");
    spec.spreads[1].body += frame("g1", "w", " NextTextFrame=\"g2\"");
    spec.spreads[2].body += frame("g2", "w", " PreviousTextFrame=\"g1\"");
    return spec;
}

struct State {
    std::string stats;
    std::vector<std::string> defs;
    std::string master_context;
    std::size_t masters = 0;
    bool hook = false;
    std::string spread;
    static State of(const proxy::ProxyProjector& p) {
        State s{p.stats().summary() + "/" + std::to_string(p.stats().items), {}, p.master_context_page,
                p.master_applications.size(), static_cast<bool>(p.text_unchanged_hook),
                p.current_spread().attr("Self")};
        for (const auto* list : {&p.paint_defs, &p.clip_defs, &p.filter_defs})
            for (const proxy::DefEntry& d : *list) s.defs.push_back(d.id + d.markup);
        return s;
    }
    bool operator==(const State&) const = default;
};

const svgscene::Node& svg_of(const svgscene::Document& doc) {
    for (const svgscene::Node& child : doc.root.children)
        if (child.is_element() && svgscene::local_name(child.name) == "svg") return child;
    throw std::logic_error("no svg element");
}

// The whole projection's element children of the spread, and its guides layer, as text.
struct Whole {
    std::vector<std::string> spread_nodes;
    std::string guides;
    std::string text;
};
Whole whole_of(idml::DocModel& model, const std::string& spread_self) {
    proxy::ProxyProjector fresh{proxy::ProjectOptions{}};
    Whole w;
    w.text = fresh.project(model);
    const svgscene::Document doc = svgscene::parse_document(w.text);
    const svgscene::Node& svg = svg_of(doc);
    for (const svgscene::Node& child : svg.children) {
        if (!child.is_element()) continue;
        if (child.attr("data-idml-spread") == spread_self) w.spread_nodes.push_back(child.to_xml());
        if (child.attr("id") == "ovra_guides_layer") w.guides = child.to_xml();
    }
    return w;
}

// The local result against the whole projection: node for node, the guides layer, and every
// definition by id among the whole projection's.
void expect_matches_whole(idml::DocModel& model, const std::string& spread_self,
                          const proxy::ProxyProjector::LocalSpreadProjection& local) {
    const Whole whole = whole_of(model, spread_self);
    std::vector<std::string> nodes;
    for (const svgscene::Node& n : local.nodes)
        if (n.is_element()) nodes.push_back(n.to_xml());
    EXPECT_EQ(nodes, whole.spread_nodes) << spread_self;
    EXPECT_EQ(local.guides_layer.to_xml(), whole.guides);
    for (const proxy::DefEntry& def : local.defs)
        EXPECT_NE(whole.text.find(def.markup), std::string::npos) << def.id;
}

}  // namespace

TEST(SpreadLocalProjection, RefusalsAsATable) {
    fx::DocSpec duplicated = fx::stacked_doc(2);
    duplicated.designmap_extra = "<idPkg:Spread src=\"Spreads/Spread_twin.xml\"/>";
    duplicated.extra_parts.emplace_back("Spreads/Spread_twin.xml",
                                        fx::spread_part("Spread", {"s1", "1 0 0 1 0 5000", fx::page("pt", 0, 0, 10, 10), ""}));
    proxy::ProjectOptions master_edit;
    master_edit.single_spread_self = "s0";
    proxy::ProjectOptions grid;
    grid.grid_columns = 2;
    proxy::ProjectOptions windowed;
    windowed.window_top = 0;
    windowed.window_bottom = 100;
    windowed.window_min_spreads = 2;
    const struct {
        const char* name;
        fx::DocSpec spec;
        proxy::ProjectOptions options;
        const char* spread;
        bool ok;
    } cases[] = {
        {"accepted", fx::stacked_doc(3), {}, "s1", true},
        {"empty Self", fx::stacked_doc(3), {}, "", false},
        {"unknown spread", fx::stacked_doc(3), {}, "s9", false},
        {"two spreads with one Self", duplicated, {}, "s1", false},
        {"master edit", fx::stacked_doc(3), master_edit, "s0", false},
        {"grid mode", fx::stacked_doc(3), grid, "s0", false},
        {"windowed", fx::stacked_doc(4), windowed, "s0", false},
        {"no layers and no items: only the guides layer", fx::stacked_doc(1, false), {}, "s0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx::Doc doc(c.spec);
        proxy::ProxyProjector projector(c.options);
        (void)projector.project(*doc.model);
        const State before = State::of(projector);
        proxy::ProxyProjector::LocalSpreadProjection local;
        EXPECT_EQ(projector.project_spread_local(*doc.model, c.spread, nullptr, local), c.ok);
        EXPECT_TRUE(State::of(projector) == before);
        if (!c.ok) continue;
        ASSERT_EQ(local.svg_attributes.size(), 4u);
        const char* names[] = {"xmlns", "width", "height", "viewBox"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(local.svg_attributes[i].name, names[i]);
        EXPECT_EQ(local.guides_layer.attr("id"), "ovra_guides_layer");
        expect_matches_whole(*doc.model, c.spread, local);
    }
}

TEST(SpreadLocalProjection, StoriesDefinitionsAndTextReuse) {
    fx::Doc doc(text_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const svgscene::Document live = projector.project_document(*doc.model, nullptr);
    const State before = State::of(projector);
    ASSERT_FALSE(before.defs.empty());  // the arrowhead

    proxy::ProxyProjector::LocalSpreadProjection local;
    ASSERT_TRUE(projector.project_spread_local(*doc.model, "s0", &svg_of(live), local));
    EXPECT_TRUE(State::of(projector) == before);
    EXPECT_FALSE(local.defs.empty());
    expect_matches_whole(*doc.model, "s0", local);
    // The unchanged story text is the live attribute record, byte for byte.
    bool found = false;
    for (const svgscene::Node& group : local.nodes)
        group.for_each_element([&](const svgscene::Node& n) {
            if (n.attr("data-idml-self") != "f0" || svgscene::local_name(n.name) != "text") return;
            found = true;
            EXPECT_EQ(n.attr("data-ovra-text"), "Alone on its spread");
            EXPECT_NE(n.to_xml().find("data-ovra-text=\"Alone on its spread\""), std::string::npos);
        });
    EXPECT_TRUE(found);

    // An edit of the threaded story moves its layout: its frames lie on two spreads.
    const idml::PartNodeRef range = doc.model->find_self("cw");
    svgscene::Node br;
    br.name = "Br";
    br.self_closing = true;
    idml::PackageTransaction txn = doc.package.begin("edit");
    (void)txn.insert_node(range.part, range.node, 0, br);
    ASSERT_TRUE(doc.package.commit(txn));
    EXPECT_FALSE(projector.project_spread_local(*doc.model, "s1", &svg_of(live), local));
    EXPECT_TRUE(State::of(projector) == before);
    // The layout that pass made stays committed: the next local call finds nothing moved.
    EXPECT_TRUE(projector.project_spread_local(*doc.model, "s1", &svg_of(live), local));
    expect_matches_whole(*doc.model, "s1", local);

    // An edit of the story alone on s0 stays on s0.
    const idml::PartNodeRef alone = doc.model->find_self("c0");
    idml::PackageTransaction second = doc.package.begin("edit");
    (void)second.insert_node(alone.part, alone.node, 0, br);
    ASSERT_TRUE(doc.package.commit(second));
    EXPECT_TRUE(projector.project_spread_local(*doc.model, "s0", &svg_of(live), local));
    expect_matches_whole(*doc.model, "s0", local);
}

TEST(SpreadLocalProjection, StateComesBackWhenAWriterThrows) {
    fx::Doc doc(text_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    (void)projector.project(*doc.model);
    bool outer_hook_called = false;
    projector.text_unchanged_hook = [&](const std::string&, const std::string&) {
        outer_hook_called = true;
        return false;
    };
    const State before = State::of(projector);
    projector.effects = [](idml::DocModel&, const idml::PageItemModel&, const std::string&,
                           const idml::PathGeometry&) -> std::array<proxy::EffectMarkup, 4> {
        throw std::runtime_error("writer failed");
    };
    proxy::ProxyProjector::LocalSpreadProjection local;
    EXPECT_THROW((void)projector.project_spread_local(*doc.model, "s0", nullptr, local), std::runtime_error);
    EXPECT_TRUE(State::of(projector) == before);
    // The hook that was installed before is the one in place again.
    (void)projector.text_unchanged_hook("x", "y");
    EXPECT_TRUE(outer_hook_called);
    EXPECT_THROW((void)projector.project_document(*doc.model, nullptr), std::runtime_error);
    outer_hook_called = false;
    (void)projector.text_unchanged_hook("x", "y");
    EXPECT_TRUE(outer_hook_called);
}

TEST(SpreadLocalProjection, OpeningPreviewRefusesCrossReferencesAndVariablesAtAnyDepth) {
    const struct {
        const char* inner;
        bool supported;
    } cases[] = {
        {"<Content>plain</Content>", true},
        {"<HyperlinkTextSource Self=\"h\"><XMLElement Self=\"x\"><CrossReferenceSource Self=\"x1\"/></XMLElement>"
         "</HyperlinkTextSource>",
         false},
        {"<TextVariableInstance Self=\"v\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        fx::DocSpec spec = fx::stacked_doc(1);
        spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_u.xml\"/>";
        spec.extra_parts.emplace_back(
            "Stories/Story_u.xml", std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                       " DOMVersion=\"19.0\"><Story Self=\"u\"><ParagraphStyleRange><CharacterStyleRange>" +
                                       c.inner + "</CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n");
        fx::Doc doc(spec);
        proxy::ProxyProjector projector{proxy::ProjectOptions{}};
        EXPECT_EQ(projector.opening_preview_supported(*doc.model), c.supported);
    }
}

TEST(SpreadLocalProjection, EditedSpreadsOfRealDocumentsMatchTheWholeProjection) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t compared = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene& package, idml::DocModel& model) {
        proxy::ProxyProjector projector{proxy::ProjectOptions{}};
        svgscene::Document live = projector.project_document(model, nullptr);
        const std::vector<idml::SpreadModel> spreads = model.spreads();
        for (std::size_t i = 0; i < spreads.size() && i < 3; ++i) {
            const std::string self = spreads[i].attr("Self");
            // Move the spread's first item a little, as the write-back would after a drag.
            const std::vector<idml::PageItemModel> items = spreads[i].child_items();
            if (!items.empty()) {
                const idml::MatrixAttr m = items.front().item_transform();
                idml::PackageTransaction txn = package.begin("move");
                txn.set_attr(items.front().part, items.front().node_id, "ItemTransform",
                             fx::num(m.matrix.a) + " " + fx::num(m.matrix.b) + " " + fx::num(m.matrix.c) + " " +
                                 fx::num(m.matrix.d) + " " + fx::num(m.matrix.tx + 7.5) + " " + fx::num(m.matrix.ty));
                ASSERT_TRUE(package.commit(txn));
            }
            const State before = State::of(projector);
            proxy::ProxyProjector::LocalSpreadProjection local;
            const bool ok = projector.project_spread_local(model, self, &svg_of(live), local);
            EXPECT_TRUE(State::of(projector) == before);
            if (!ok) continue;
            ++compared;
            expect_matches_whole(model, self, local);
            live = projector.project_document(model, &svg_of(live));
        }
    });
    EXPECT_GE(compared, 20u);
}
