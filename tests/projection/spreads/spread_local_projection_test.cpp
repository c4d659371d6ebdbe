// Local re-projection of one spread: the refusals as one table, the spread's nodes, guides layer
// and definitions equal to what a whole projection writes, a story change that reaches another
// spread refused, the projector's state put back also when a writer throws, and the real
// documents edited and compared with a fresh whole projection.
#include <gtest/gtest.h>

#include <random>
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

// A paragraph break committed at the start (or the end) of a character range.
void insert_break(fx::Doc& doc, const std::string& range_self, bool at_end = false) {
    const idml::PartNodeRef range = doc.model->find_self(range_self);
    svgscene::Node br;
    br.name = "Br";
    br.self_closing = true;
    idml::PackageTransaction txn = doc.package.begin("type");
    const std::size_t index = at_end ? doc.model->resolve(range)->children.size() : 0;
    (void)txn.insert_node(range.part, range.node, index, br);
    ASSERT_TRUE(doc.package.commit(txn));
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
    insert_break(doc, "cw");
    EXPECT_FALSE(projector.project_spread_local(*doc.model, "s1", &svg_of(live), local));
    EXPECT_TRUE(State::of(projector) == before);
    // The layout that pass made stays committed: the next local call finds nothing moved.
    EXPECT_TRUE(projector.project_spread_local(*doc.model, "s1", &svg_of(live), local));
    expect_matches_whole(*doc.model, "s1", local);

    // An edit of the story alone on s0 stays on s0.
    insert_break(doc, "c0");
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

namespace {

// Story w threaded through three frames on one spread, story u0 alone beside them, and story um
// in a frame of the master spread.
fx::DocSpec three_frame_doc() {
    fx::DocSpec spec = fx::stacked_doc(1);
    spec.designmap_extra = "<idPkg:Story src=\"Stories/Story_w.xml\"/><idPkg:Story src=\"Stories/Story_um.xml\"/>";
    std::string words;
    for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
    spec.extra_parts.emplace_back("Stories/Story_w.xml", story_part("w", "cw", words));
    spec.extra_parts.emplace_back("Stories/Story_um.xml", story_part("um", "cm", "On the master"));
    spec.masters.push_back({"m1", "1 0 0 1 0 0", fx::page("mp", 0, 0, 600, 800) + frame("mf", "um"), ""});
    spec.spreads[0].body += frame("g1", "w", " NextTextFrame=\"g2\"") +
                            frame("g2", "w", " PreviousTextFrame=\"g1\" NextTextFrame=\"g3\"") +
                            frame("g3", "w", " PreviousTextFrame=\"g2\"");
    return spec;
}

const svgscene::Node* element_with_self(const svgscene::Node& root, const std::string& name, const std::string& self) {
    const svgscene::Node* found = nullptr;
    root.for_each_element([&](const svgscene::Node& n) {
        if (!found && svgscene::local_name(n.name) == name && n.attr("data-idml-self") == self) found = &n;
    });
    return found;
}

}  // namespace

TEST(StoryTextNodes, TypingInTheLastFrameReplacesEveryFrameAndReusesTheUnchangedText) {
    fx::Doc doc(three_frame_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const svgscene::Document live = projector.project_document(*doc.model, nullptr);
    const State before = State::of(projector);

    // A paragraph break at the story's end: only the last frame's text changes.
    insert_break(doc, "cw", true);

    std::vector<proxy::ProxyProjector::StoryTextReplacement> out;
    ASSERT_TRUE(projector.project_story_text_nodes(*doc.model, "w", live.root, out, nullptr, true, true));
    EXPECT_TRUE(State::of(projector) == before);
    ASSERT_EQ(out.size(), 3u);
    proxy::ProxyProjector fresh{proxy::ProjectOptions{}};
    const svgscene::Document whole = fresh.project_document(*doc.model, nullptr);
    const char* frames[] = {"g1", "g2", "g3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(frames[i]);
        const svgscene::Node* old = element_with_self(live.root, "text", frames[i]);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(out[i].nid, old->nid);
        EXPECT_EQ(out[i].node.attr("data-idml-self"), frames[i]);
        svgscene::Node* parent = nullptr;
        std::size_t index = 0;
        ASSERT_TRUE(const_cast<svgscene::Node&>(live.root).locate(old->nid, parent, index));
        EXPECT_EQ(out[i].parent_nid, parent->nid);
        EXPECT_EQ(out[i].index, index);
        EXPECT_EQ(out[i].node.to_xml(), element_with_self(whole.root, "text", frames[i])->to_xml());
        const svgscene::Attribute* old_text = old->find_attr("data-ovra-text");
        const svgscene::Attribute* new_text = out[i].node.find_attr("data-ovra-text");
        ASSERT_TRUE(old_text && new_text);
        EXPECT_FALSE(old_text->value.empty());  // the story reaches every frame
        if (i < 2) EXPECT_EQ(new_text->to_xml(), old_text->to_xml());  // the live record, byte for byte
    }

    // A frame list limits the work; one naming no located frame gives nothing.
    const std::vector<std::string> second = {"g2"};
    ASSERT_TRUE(projector.project_story_text_nodes(*doc.model, "w", live.root, out, &second));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].node.attr("data-idml-self"), "g2");
    const std::vector<std::string> none = {"elsewhere"};
    EXPECT_TRUE(projector.project_story_text_nodes(*doc.model, "w", live.root, out, &none));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(State::of(projector) == before);
}

TEST(StoryTextNodes, RefusalsAsATable) {
    fx::Doc doc(three_frame_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const std::string live_text = projector.project(*doc.model);
    const State before = State::of(projector);
    const std::string layer = "<svg><g class=\"ovra-idml-layer\">";
    const struct {
        const char* name;
        std::string live;
        const char* story;
        bool ok;
        std::size_t count;
    } cases[] = {
        {"as projected", live_text, "w", true, 3},
        {"no live text elements", "<svg/>", "w", true, 0},
        {"empty Self", live_text, "", false, 0},
        {"frame on a master spread", live_text, "um", false, 0},
        {"text at the top level", "<svg><text data-idml-story=\"w\" data-idml-self=\"g1\"/></svg>", "w", false, 0},
        {"in a table cell", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\" data-idml-cell=\"c\"/></g></svg>", "w", false, 0},
        {"a master instance", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\" data-idml-master-self=\"g1\"/></g></svg>", "w", false, 0},
        {"a frame the layout does not hold", layer + "<text data-idml-story=\"w\" data-idml-self=\"gone\"/></g></svg>", "w", false, 0},
        {"the same frame twice", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\"/><text data-idml-story=\"w\" data-idml-self=\"g1\"/></g></svg>", "w", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const svgscene::Document live = svgscene::parse_document(c.live);
        std::vector<proxy::ProxyProjector::StoryTextReplacement> out;
        EXPECT_EQ(projector.project_story_text_nodes(*doc.model, c.story, live.root, out), c.ok);
        if (c.ok) EXPECT_EQ(out.size(), c.count);
        EXPECT_TRUE(State::of(projector) == before);
    }
}

TEST(StoryTextNodes, CandidateLayoutIsSwappedBackAndAThrowingWriterRestoresState) {
    fx::Doc doc(three_frame_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const svgscene::Document live = projector.project_document(*doc.model, nullptr);
    const proxy::StoryLayout committed = *projector.story_layout("w");
    proxy::StoryLayout candidate = committed;
    ASSERT_FALSE(candidate.frames.empty());
    candidate.frames.pop_back();  // the last frame is no longer the layout's: refused
    std::vector<proxy::ProxyProjector::StoryTextReplacement> out;
    EXPECT_FALSE(projector.project_story_text_nodes_for_layout(*doc.model, "w", candidate, live.root, nullptr, out));
    EXPECT_EQ(projector.story_layout("w")->frames.size(), committed.frames.size());
    EXPECT_EQ(candidate.frames.size(), committed.frames.size() - 1);
    proxy::StoryLayout same = committed;
    EXPECT_TRUE(projector.project_story_text_nodes_for_layout(*doc.model, "w", same, live.root, nullptr, out));
    EXPECT_EQ(out.size(), 3u);
    proxy::StoryLayout incomplete = committed;
    incomplete.complete = false;
    EXPECT_FALSE(projector.project_story_text_nodes_for_layout(*doc.model, "w", incomplete, live.root, nullptr, out));
    proxy::ProxyProjector untouched{proxy::ProjectOptions{}};
    EXPECT_FALSE(untouched.project_story_text_nodes_for_layout(*doc.model, "w", same, live.root, nullptr, out));

    // A throwing layout pass during the refresh: the projector reads as before.
    insert_break(doc, "cw");
    bool outer = false;
    projector.text_unchanged_hook = [&](const std::string&, const std::string&) { return outer = true; };
    const State before = State::of(projector);
    projector.story_layout_pass = [](idml::DocModel&, const idml::StoryModel&, const svgscene::AreaMeasureFn&, bool,
                                     const proxy::LayoutSink*) -> proxy::StoryLayout {
        throw std::runtime_error("layout failed");
    };
    EXPECT_THROW((void)projector.project_story_text_nodes(*doc.model, "w", live.root, out, nullptr, true, true),
                 std::runtime_error);
    EXPECT_TRUE(State::of(projector) == before);
    (void)projector.text_unchanged_hook("x", "y");
    EXPECT_TRUE(outer);
}

TEST(StoryLiveNodes, FramesWithoutCompanionsAndRefusals) {
    fx::Doc doc(three_frame_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    const svgscene::Document live = projector.project_document(*doc.model, nullptr);
    const State before = State::of(projector);
    insert_break(doc, "cw", true);
    std::vector<proxy::ProxyProjector::StoryLiveNode> out;
    std::vector<proxy::ProxyProjector::StoryLiveRun> runs;
    ASSERT_TRUE(projector.project_story_live_nodes(*doc.model, "w", live.root, out, true, nullptr, &runs));
    EXPECT_TRUE(State::of(projector) == before);
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(out.size(), 3u);
    proxy::ProxyProjector fresh{proxy::ProjectOptions{}};
    const svgscene::Document whole = fresh.project_document(*doc.model, nullptr);
    for (const auto& replacement : out) {
        const std::string self = replacement.node.attr("data-idml-self");
        EXPECT_EQ(replacement.nid, element_with_self(live.root, "text", self)->nid) << self;
        EXPECT_EQ(replacement.node.to_xml(), element_with_self(whole.root, "text", self)->to_xml()) << self;
    }
    const std::set<std::string> one = {"g2"};
    ASSERT_TRUE(projector.project_story_live_nodes(*doc.model, "w", live.root, out, false, &one));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].node.attr("data-idml-self"), "g2");

    const std::string layer = "<svg><g class=\"ovra-idml-layer\">";
    const struct {
        const char* name;
        std::string live;
        const char* story;
    } refusals[] = {
        {"empty Self", "<svg/>", ""},
        {"no live text", "<svg/>", "w"},
        {"frame on a master", "<svg/>", "um"},
        {"outside a layer", "<svg><text data-idml-story=\"w\" data-idml-self=\"g1\"/></svg>", "w"},
        {"master instance", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\" data-idml-master-self=\"x\"/></g></svg>", "w"},
        {"twice", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\"/><text data-idml-story=\"w\" data-idml-self=\"g1\"/></g></svg>", "w"},
        {"unknown frame", layer + "<text data-idml-story=\"w\" data-idml-self=\"zz\"/></g></svg>", "w"},
        {"master table", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\"/><g class=\"ovra-idml-table\" data-idml-story=\"w\" data-ovra-nid=\"t\" data-idml-master-table=\"1\"/></g></svg>", "w"},
        // The live frame has a table after it that the new projection does not write.
        {"companions changed, no run vector", layer + "<text data-idml-story=\"w\" data-idml-self=\"g1\"/><g class=\"ovra-idml-table\" data-idml-story=\"w\" data-ovra-nid=\"t\"/></g></svg>", "w"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const svgscene::Document scene = svgscene::parse_document(c.live);
        EXPECT_FALSE(projector.project_story_live_nodes(*doc.model, c.story, scene.root, out));
        EXPECT_TRUE(State::of(projector) == before);
    }
    proxy::ProjectOptions master_edit;
    master_edit.single_spread_self = "m1";
    proxy::ProxyProjector editing(master_edit);
    EXPECT_FALSE(editing.project_story_live_nodes(*doc.model, "w", live.root, out));
}

TEST(StoryLiveNodes, UnchangedStoriesOfRealDocumentsComeBackNodeForNode) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t stories = 0;
    qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        proxy::ProxyProjector projector{proxy::ProjectOptions{}};
        svgscene::Document live = projector.project_document(model, nullptr);
        const State before = State::of(projector);
        for (const idml::StoryModel& story : model.stories()) {
            const std::string self = story.attr("Self");
            std::vector<proxy::ProxyProjector::StoryLiveNode> out;
            std::vector<proxy::ProxyProjector::StoryLiveRun> runs;
            const bool ok = projector.project_story_live_nodes(model, self, live.root, out, false, nullptr, &runs);
            EXPECT_TRUE(State::of(projector) == before) << self;
            if (!ok) continue;
            ++stories;
            EXPECT_TRUE(runs.empty()) << self;
            for (const auto& replacement : out) {
                const svgscene::Node* old = live.root.find_descendant(replacement.nid);
                ASSERT_NE(old, nullptr);
                EXPECT_EQ(replacement.node.to_xml(), old->to_xml()) << self;
            }
        }
    });
    EXPECT_GE(stories, 40u);
}

namespace {

// One random edit of the model, committed as one package step: move, restyle, delete or add a
// page item of a spread, or a paragraph break in a story. Answers the spread it touched and the
// story whose text changed (empty when none).
struct Edited {
    std::string spread;
    std::string story;
};
Edited random_edit(idml::PackageScene& package, idml::DocModel& model, std::mt19937& rng) {
    Edited edited;
    const std::vector<idml::SpreadModel> spreads = model.spreads();
    const std::vector<idml::StoryModel> stories = model.stories();
    const int kind = static_cast<int>(rng() % 5);
    if (kind == 4 && !stories.empty()) {
        const idml::StoryModel& story = stories[rng() % stories.size()];
        const svgscene::Node* range = nullptr;
        story.node()->for_each_element([&](const svgscene::Node& n) {
            if (!range && svgscene::local_name(n.name) == "CharacterStyleRange") range = &n;
        });
        if (!range) return edited;
        svgscene::Node br;
        br.name = "Br";
        br.self_closing = true;
        idml::PackageTransaction txn = package.begin("type");
        (void)txn.insert_node(story.part, range->nid, 0, br);
        if (package.commit(txn)) edited.story = story.attr("Self");
        return edited;
    }
    if (spreads.empty()) return edited;
    const idml::SpreadModel& spread = spreads[rng() % spreads.size()];
    edited.spread = spread.attr("Self");
    const std::vector<idml::PageItemModel> items = spread.child_items();
    idml::PackageTransaction txn = package.begin("edit");
    if (kind == 3 || items.empty()) {
        const std::vector<idml::PageItemModel> layers = model.layers();
        const std::string layer = layers.empty() ? "" : layers.front().attr("Self");
        const svgscene::Document made = svgscene::parse_document(
            "<Rectangle Self=\"" + txn.new_self() + "\" ItemLayer=\"" + layer +
            "\" ItemTransform=\"1 0 0 1 5 5\" StrokeWeight=\"2\"><Properties><PathGeometry><GeometryPathType "
            "PathOpen=\"false\"><PathPointArray><PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 40\"/>"
            "<PathPointType Anchor=\"40 40\"/><PathPointType Anchor=\"40 0\"/></PathPointArray></GeometryPathType>"
            "</PathGeometry></Properties></Rectangle>");
        const svgscene::Node* element = nullptr;
        for (const svgscene::Node& child : made.root.children)
            if (child.is_element()) element = &child;
        (void)txn.insert_node(spread.part, spread.node_id, model.node_at(spread.part, spread.node_id)->children.size(),
                              *element);
    } else {
        const idml::PageItemModel& item = items[rng() % items.size()];
        if (kind == 0) {
            const idml::MatrixAttr m = item.item_transform();
            txn.set_attr(item.part, item.node_id, "ItemTransform",
                         fx::num(m.matrix.a) + " " + fx::num(m.matrix.b) + " " + fx::num(m.matrix.c) + " " +
                             fx::num(m.matrix.d) + " " + fx::num(m.matrix.tx - 11) + " " + fx::num(m.matrix.ty + 4.5));
        } else if (kind == 1) {
            txn.set_attr(item.part, item.node_id, "StrokeWeight", std::string("2.25"));
        } else {
            txn.remove_node(item.part, item.node_id);
        }
    }
    if (!package.commit(txn)) edited.spread.clear();
    return edited;
}

}  // namespace

// Seeded sequences of edits on every real document, each followed by the incremental path and a
// comparison with a whole projection of the edited model.
TEST(IncrementalProjection, RandomEditsOfRealDocumentsMatchTheWholeProjection) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t spreads_compared = 0, stories_compared = 0;
    for (const unsigned seed : {7u, 19u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        qv::test::for_each_real_document(dir, [&](const std::string&, idml::PackageScene& package, idml::DocModel& model) {
            proxy::ProxyProjector projector{proxy::ProjectOptions{}};
            svgscene::Document live = projector.project_document(model, nullptr);
            for (int step = 0; step < 6; ++step) {
                const Edited edited = random_edit(package, model, rng);
                const State before = State::of(projector);
                if (!edited.spread.empty()) {
                    proxy::ProxyProjector::LocalSpreadProjection local;
                    const bool ok = projector.project_spread_local(model, edited.spread, &svg_of(live), local);
                    EXPECT_TRUE(State::of(projector) == before);
                    if (ok) {
                        ++spreads_compared;
                        expect_matches_whole(model, edited.spread, local);
                    }
                }
                if (!edited.story.empty()) {
                    std::vector<proxy::ProxyProjector::StoryTextReplacement> out;
                    const bool ok = projector.project_story_text_nodes(model, edited.story, live.root, out, nullptr,
                                                                       true, true);
                    EXPECT_TRUE(State::of(projector) == before);
                    if (ok) {
                        ++stories_compared;
                        proxy::ProxyProjector fresh{proxy::ProjectOptions{}};
                        const svgscene::Document whole = fresh.project_document(model, nullptr);
                        for (const auto& r : out) {
                            const std::string self = r.node.attr("data-idml-self");
                            const svgscene::Node* expected = element_with_self(whole.root, "text", self);
                            ASSERT_NE(expected, nullptr) << self;
                            EXPECT_EQ(r.node.to_xml(), expected->to_xml()) << self;
                        }
                    }
                }
                live = projector.project_document(model, &svg_of(live));
            }
        });
    }
    EXPECT_GE(spreads_compared, 40u);
    EXPECT_GE(stories_compared, 10u);
}

TEST(StoryLiveNodes, ACompanionThatWentAwayIsARunReplacement) {
    fx::Doc doc(three_frame_doc());
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    svgscene::Document live = projector.project_document(*doc.model, nullptr);
    // The live scene still shows a footnote group after g2's text; the new projection has none.
    const std::uint64_t g2 = element_with_self(live.root, "text", "g2")->nid;
    svgscene::Node* parent = nullptr;
    std::size_t index = 0;
    ASSERT_TRUE(live.root.locate(g2, parent, index));
    svgscene::Document made = svgscene::parse_document("<g class=\"ovra-idml-footnotes\" data-idml-story=\"w\"/>");
    svgscene::Node group;
    for (svgscene::Node& child : made.root.children)
        if (child.is_element()) group = child;
    group.nid = 1u << 30;
    parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(index) + 1, group);

    std::vector<proxy::ProxyProjector::StoryLiveNode> out;
    // Without a run vector such groups are not companions: the frames alone are matched.
    EXPECT_TRUE(projector.project_story_live_nodes(*doc.model, "w", live.root, out));
    std::vector<proxy::ProxyProjector::StoryLiveRun> runs;
    ASSERT_TRUE(projector.project_story_live_nodes(*doc.model, "w", live.root, out, false, nullptr, &runs));
    EXPECT_EQ(out.size(), 3u);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].anchor_nid, g2);
    EXPECT_EQ(runs[0].parent_nid, parent->nid);
    EXPECT_EQ(runs[0].old_nids, std::vector<std::uint64_t>{1u << 30});
    EXPECT_TRUE(runs[0].nodes.empty());
}
