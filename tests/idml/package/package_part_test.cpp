#include "idml/package/package_scene.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"

using idml::PartKind;

TEST(PackagePart, KindsAndPathsOfParts) {
    const std::vector<std::pair<std::string, PartKind>> kinds{
        {"mimetype", PartKind::Mimetype},
        {"designmap.xml", PartKind::Designmap},
        {"other.xml", PartKind::Designmap},
        {"META-INF/container.xml", PartKind::MetaInf},
        {"Resources/Graphic.xml", PartKind::Resources},
        {"XML/Tags.xml", PartKind::Tags},
        {"MasterSpreads/MasterSpread_u1.xml", PartKind::MasterSpread},
        {"Spreads/Spread_u1.xml", PartKind::Spread},
        {"Stories/Story_u1.xml", PartKind::Story},
        {"XML/BackingStory.xml", PartKind::BackingStory},
        {"XML/Mapping.xml", PartKind::Mapping},
        {"XML/Other.xml", PartKind::Other},
        {"readme.txt", PartKind::Other},
        {"", PartKind::Other},
        {"spreads/Spread_u1.xml", PartKind::Other},
    };
    for (const auto& [path, kind] : kinds) EXPECT_EQ(idml::part_kind_of(path), kind) << path;

    EXPECT_EQ(idml::part_path_for(int(PartKind::Spread), "u5"), "Spreads/Spread_u5.xml");
    EXPECT_EQ(idml::part_path_for(int(PartKind::MasterSpread), "u5"),
              "MasterSpreads/MasterSpread_u5.xml");
    EXPECT_EQ(idml::part_path_for(int(PartKind::Story), "u5"), "Stories/Story_u5.xml");
    EXPECT_EQ(idml::part_path_for(int(PartKind::Spread), ""), "");
    EXPECT_EQ(idml::part_path_for(int(PartKind::Designmap), "u1"), "");
    EXPECT_TRUE(idml::is_spread_path("Spreads/x"));
    EXPECT_FALSE(idml::is_spread_path("MasterSpreads/x"));
    EXPECT_STREQ(idml::part_state_name(static_cast<idml::PartState>(7)), "?");
}

TEST(PackagePart, NewPartText) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Story "
        "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"";
    EXPECT_EQ(idml::new_part_xml("Story", "", ""), head + "19.0\">\n</idPkg:Story>\n");
    EXPECT_EQ(idml::new_part_xml("Story", "\r\n\n", "20.1"), head + "20.1\">\n</idPkg:Story>\n");
    EXPECT_EQ(idml::new_part_xml("Story", "\t<Story/>\n\r\n", ""),
              head + "19.0\">\n\t<Story/>\n</idPkg:Story>\n");
}

TEST(PackagePart, LookupsAndPackageOrder) {
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::zipfx::package_bytes(
                                 {{"designmap.xml", qv::test::zipfx::designmap_xml()},
                                  {"Resources/Fonts.xml", "<Fonts/>"},
                                  {"MasterSpreads/MasterSpread_u1.xml", "<M Self=\"u1\"/>"},
                                  {"Spreads/Spread_u2.xml", "<S Self=\"u2\"/>"},
                                  {"Stories/Story_u3.xml", "<St Self=\"u3\"/>"}}))
                    .ok);
    EXPECT_EQ(package.part(-1), nullptr);
    EXPECT_EQ(package.part(6), nullptr);
    EXPECT_EQ(package.part_index(""), -1);
    EXPECT_EQ(package.dom_version(), "19.0");

    auto add = [&](const std::string& path) {
        idml::PackagePart p;
        p.path = path;
        return package.append_part(std::move(p));
    };
    const int graphic = add("Resources/Graphic.xml");
    const int other = add("Extra/thing.bin");
    const int spread = add("Spreads/Spread_u9.xml");
    EXPECT_EQ(package.table.order, (std::vector<std::int32_t>{0, 1, 2, graphic, 3, 4, spread, 5, other}));
    EXPECT_EQ(package.part_index("Spreads/Spread_u9.xml"), spread);

    package.set_removed(4, true);
    EXPECT_EQ(package.part_index("Spreads/Spread_u2.xml"), 4);
    EXPECT_TRUE(package.part(4)->removed);

    // Binary parts have an empty root and no live scene; ids resolve only when not 0.
    EXPECT_NE(package.root(other), nullptr);
    EXPECT_TRUE(package.root(other)->children.empty());
    EXPECT_EQ(package.live_scene(other), nullptr);
    EXPECT_EQ(package.find_node(4, 0), nullptr);
    const svgscene::Node* el = &package.part(4)->document.root.children[0];
    EXPECT_EQ(package.find_node(4, el->nid), el);
    svgscene::Scene* live = package.live_scene(4);  // a removed Parsed part still gets one
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(package.root(4), &live->document.root);
    EXPECT_EQ(package.find_node(4, el->nid)->name, "S");

    // The Self allocator skips values in use.
    EXPECT_EQ(package.selfs.counter(), 3u);
    package.selfs.add("u4");
    EXPECT_EQ(package.selfs.next(), "u5");
    package.selfs.add("uffffffffffffffff0");  // too long to be a counter value
    EXPECT_EQ(package.selfs.next(), "u6");
}
