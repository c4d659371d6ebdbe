// Placed graphics and links: entries with their link attributes, pages and labels (pasteboard,
// section names, masters), embedded contents, the Self-collecting walk, the embedded-text
// readers, and a graphic nested far deeper than a parsed part may be, inserted by an edit.
#include <gtest/gtest.h>

#include <string>

#include "idml/model/links.h"
#include "idml/package/package_transaction.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

std::string image(const std::string& self, const std::string& uri, const std::string& inner = "") {
    return "<Image Self=\"" + self + "\" ItemTransform=\"1 0 0 1 0 0\">" + inner +
           "<Link Self=\"" + self + "_l\" LinkResourceURI=\"" + uri +
           "\" LinkResourceFormat=\"$ID/JPEG\" StoredState=\"Normal\" QVLinkOrigin=\"place\"/></Image>";
}

std::map<std::string, std::string> parts() {
    const std::string b =
        fx::page("pb1", 0) +
        fx::item("Rectangle", "f1", 10, 10, 100, 100, "1 0 0 1 0 -300",
                 image("i1", "file:/a.jpg",
                       "<Properties><Contents><![CDATA[ \n\t ]]></Contents></Properties>")) +
        fx::item("Rectangle", "fpb", 0, 0, 10, 10, "1 0 0 1 5000 0",
                 image("ipb", "file:/b.jpg", "<Properties><Contents><![CDATA[QUJD]]></Contents></Properties>")) +
        "<Group Self=\"grp\" ItemTransform=\"1 0 0 1 0 0\">" +
        fx::item("Rectangle", "g1f", 0, 0, 10, 10, "1 0 0 1 0 0", image("g1i", "file:/same.jpg")) +
        fx::item("Rectangle", "g2f", 0, 0, 10, 10, "1 0 0 1 20 0", image("g2i", "file:/same.jpg")) +
        "</Group>" +
        fx::item("Rectangle", "pdff", 0, 0, 10, 10, "1 0 0 1 0 0",
                 "<PDF Self=\"pdf1\"><PDFAttribute PageNumber=\" +3 pages\" PDFCrop=\"CropArt\"/></PDF>") +
        fx::item("Rectangle", "impf", 0, 0, 10, 10, "1 0 0 1 0 0",
                 "<ImportedPage Self=\"imp1\" PageNumber=\"x\" ImportedPageCrop=\"CropMedia\"/>") +
        "\n";
    const std::string a = fx::page("pa1", -612) + fx::page("pa2", 0) +
                          fx::item("Rectangle", "fa", 0, 0, 10, 10, "1 0 0 1 100 0",
                                   image("ia", "file:/c.jpg")) + "\n";
    const std::string master =
        std::string(fx::kDecl) + "<idPkg:MasterSpread " + fx::kNs +
        " DOMVersion=\"19.0\">\n\t<MasterSpread Self=\"m1\" Name=\"A-Master\" NamePrefix=\"A\" "
        "ItemTransform=\"1 0 0 1 0 0\">\n" + fx::page("mp1", -612) + fx::page("mp2", 0) +
        fx::item("Rectangle", "mf", 0, 0, 10, 10, "1 0 0 1 0 0", image("mi", "file:/m.jpg")) +
        "\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
    auto p = fx::with("Spreads/Spread_sb.xml", fx::spread_part("sb", b));
    p = fx::with(p, "Spreads/Spread_sa.xml", fx::spread_part("sa", a));
    return fx::with(p, "MasterSpreads/MasterSpread_m1.xml", master);
}

const idml::LinkEntry* entry(const std::vector<idml::LinkEntry>& all, const std::string& graphic) {
    for (const idml::LinkEntry& e : all)
        if (e.graphic_self == graphic) return &e;
    return nullptr;
}

svgscene::Node parse(const std::string& xml) {
    auto d = svgscene::parse_document(xml);
    return *svgscene::Node::first_element_child(&d.root);
}

}  // namespace

TEST(Links, EveryGraphicWithItsLinkAndPage) {
    fx::Doc doc(parts());
    const std::vector<idml::LinkEntry> all = idml::collect_links(*doc.model);
    ASSERT_EQ(all.size(), 8u);
    // Spreads in designmap order (B, then A), depth first; the master last.
    EXPECT_EQ(all.front().graphic_self, "i1");
    EXPECT_EQ(all.back().graphic_self, "mi");

    const idml::LinkEntry* i1 = entry(all, "i1");
    ASSERT_NE(i1, nullptr);
    EXPECT_EQ(i1->frame_self, "f1");
    EXPECT_EQ(i1->link_self, "i1_l");
    EXPECT_EQ(i1->uri, "file:/a.jpg");
    EXPECT_EQ(i1->format, "$ID/JPEG");
    EXPECT_EQ(i1->stored_state, "Normal");
    EXPECT_EQ(i1->origin, "place");
    EXPECT_EQ(i1->graphic_kind, "Image");
    EXPECT_FALSE(i1->embedded);  // blanks only
    EXPECT_EQ(i1->page_index, doc.model->page_index(doc.item("pb1")));
    EXPECT_EQ(i1->page_label, doc.model->page_name(doc.item("pb1")));
    EXPECT_FALSE(i1->page_label.empty());

    const idml::LinkEntry* pb = entry(all, "ipb");
    EXPECT_TRUE(pb->embedded);
    EXPECT_EQ(pb->page_index, -1);
    EXPECT_EQ(pb->page_label, "PB");

    EXPECT_EQ(entry(all, "g1i")->uri, entry(all, "g2i")->uri);
    EXPECT_EQ(entry(all, "g2i")->frame_self, "g2f");

    EXPECT_EQ(entry(all, "pdf1")->page_number, 3);
    EXPECT_EQ(entry(all, "pdf1")->crop, "CropArt");
    EXPECT_EQ(entry(all, "imp1")->page_number, 0);
    EXPECT_EQ(entry(all, "imp1")->crop, "CropMedia");

    // On spread A's second page: its index counts the pages before it.
    const idml::LinkEntry* ia = entry(all, "ia");
    EXPECT_EQ(ia->page_index, doc.model->page_index(doc.item("pa2")));
    EXPECT_EQ(ia->page_label, doc.model->page_name(doc.item("pa2")));

    const idml::LinkEntry* mi = entry(all, "mi");
    EXPECT_TRUE(mi->on_master);
    EXPECT_EQ(mi->master_name, "A-Master");
    EXPECT_EQ(mi->page_label, "A");
    EXPECT_EQ(mi->page_index, -1);
}

TEST(Links, SelfWalkReportsEachGraphicOnce) {
    fx::Doc doc(parts());
    const auto refs = idml::link_refs_of(*doc.model, {"grp", "g1f", "g1i", "n", "", "grp", "ipb", "missing"});
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].frame_self, "g1f");
    EXPECT_EQ(refs[0].graphic_self, "g1i");
    EXPECT_EQ(refs[0].link_self, "g1i_l");
    EXPECT_EQ(refs[1].graphic_self, "g2i");
    EXPECT_EQ(refs[2].frame_self, "");  // the graphic itself was named
    EXPECT_EQ(refs[2].graphic_self, "ipb");
}

TEST(Links, EmbeddedTextSpans) {
    const svgscene::Node contents =
        parse("<Contents><![CDATA[ab c\n]]>\t<!-- no -->d\x01<x>e</x></Contents>");
    EXPECT_EQ(idml::element_base64_text(contents), "abcd\x01");
    struct Case {
        std::string raw;
        std::string span;
    };
    for (const Case& c : {Case{"<![CDATA[abc]]>", "abc"}, Case{"<![CDATA[abc", "abc"},
                          Case{"abc]]>", "abc"}, Case{"<![CDATA[]]>", ""}}) {
        svgscene::Node node;
        node.kind = svgscene::NodeKind::cdata;
        node.raw = c.raw;
        std::size_t b = 0, e = 0;
        ASSERT_TRUE(idml::text_span(node, b, e));
        EXPECT_EQ(c.raw.substr(b, e - b), c.span) << c.raw;
    }
    svgscene::Node comment;
    comment.kind = svgscene::NodeKind::comment;
    std::size_t b = 0, e = 0;
    EXPECT_FALSE(idml::text_span(comment, b, e));
}

TEST(Links, GraphicNestedFarDeeperThanAParsedPartIsFound) {
    fx::Doc doc(parts());
    constexpr int kDepth = 100000;
    std::string xml;
    for (int i = 0; i < kDepth; ++i) xml += "<Group ItemTransform=\"1 0 0 1 0 0\">";
    xml += fx::item("Rectangle", "deepf", 0, 0, 10, 10, "1 0 0 1 0 -300", image("deepi", "file:/deep.jpg"));
    for (int i = 0; i < kDepth; ++i) xml += "</Group>";
    const int spread = doc.part("Spreads/Spread_sb.xml");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        (void)t.insert_node(spread, doc.id_of("sb"), 0, parse(xml));
    }));
    const auto all = idml::collect_links(*doc.model);
    const idml::LinkEntry* deep = entry(all, "deepi");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->page_index, doc.model->page_index(doc.item("pb1")));
}
