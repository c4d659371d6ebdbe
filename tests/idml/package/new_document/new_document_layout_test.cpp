// Spreads, master spread and the assembled part list of a new document: the geometry a new
// document must carry for several settings, the Selfs it mints and the order of its parts; every
// part of every document here must be well-formed XML.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "idml/package/new_document/new_document_assembly.h"
#include "idml/package/new_document/new_document_spreads.h"
#include "tests/idml/package/new_document/new_document_text_probe.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qv::test;
using idml::NewDocumentSettings;

std::vector<idml::NewDocumentPart> parts_of(const NewDocumentSettings& s) {
    return idml::assemble_new_document_texts(s);
}

const std::string& part(const std::vector<idml::NewDocumentPart>& parts, const std::string& path) {
    for (const auto& p : parts) {
        if (p.path == path) return p.text;
    }
    static const std::string none;
    ADD_FAILURE() << "no part " << path;
    return none;
}

using Strings = std::vector<std::string>;

TEST(NewDocumentAssembly, DefaultDocumentPartsAndSelfs) {
    const auto parts = parts_of(NewDocumentSettings{});
    Strings paths;
    for (const auto& p : parts) paths.push_back(p.path);
    const Strings expected = {"mimetype",
                              "designmap.xml",
                              "META-INF/container.xml",
                              "META-INF/metadata.xml",
                              "Resources/Graphic.xml",
                              "Resources/Fonts.xml",
                              "Resources/Styles.xml",
                              "Resources/Preferences.xml",
                              "XML/Tags.xml",
                              "MasterSpreads/MasterSpread_u103.xml",
                              "Spreads/Spread_u106.xml",
                              "XML/BackingStory.xml"};
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(parts[0].text, "application/vnd.adobe.indesign-idml-package");

    const std::string& designmap = part(parts, "designmap.xml");
    const std::string document = start_tag(designmap, "<Document ");
    EXPECT_EQ(attr(document, "StoryList"), "u101");
    EXPECT_EQ(attr(document, "ActiveLayer"), "u100");
    EXPECT_EQ(attr(start_tag(designmap, "<Section "), "Self"), "u102");
    EXPECT_EQ(attr(start_tag(designmap, "<Section "), "PageStart"), "u107");
    EXPECT_EQ(attr(start_tag(designmap, "<Section "), "PageNumberStart"), "<absent>");
    const std::string& master = part(parts, "MasterSpreads/MasterSpread_u103.xml");
    EXPECT_EQ(all_attr(master, "<Page ", "Self"), (Strings{"u104", "u105"}));
    EXPECT_EQ(all_attr(part(parts, "Spreads/Spread_u106.xml"), "<Page ", "Self"), Strings{"u107"});
    EXPECT_EQ(designmap.back(), '\n');
}

TEST(NewDocumentAssembly, PrimaryTextFrameAddsAStory) {
    NewDocumentSettings s;
    s.primary_text_frame = true;
    s.start_page_number = 7;
    const auto parts = parts_of(s);
    ASSERT_EQ(parts.size(), 13u);
    EXPECT_EQ(parts.back().path, "Stories/Story_u108.xml");
    const std::string& designmap = part(parts, "designmap.xml");
    EXPECT_EQ(attr(start_tag(designmap, "<Document "), "StoryList"), "u101 u108");
    EXPECT_NE(designmap.find("\t<idPkg:Story src=\"Stories/Story_u108.xml\" />\n"),
              std::string::npos);
    EXPECT_NE(designmap.find("ContinueNumbering=\"false\" PageNumberStart=\"7\" "
                             "IncludeSectionPrefix"),
              std::string::npos);
    const std::string& master = part(parts, "MasterSpreads/MasterSpread_u103.xml");
    EXPECT_EQ(attr(start_tag(master, "<MasterSpread "), "PrimaryTextFrame"), "u106");
    EXPECT_EQ(all_attr(master, "<TextFrame ", "Self"), (Strings{"u106", "u107"}));
    EXPECT_EQ(all_attr(master, "<TextFrame ", "PreviousTextFrame"), (Strings{"n", "u106"}));
    EXPECT_EQ(all_attr(master, "<TextFrame ", "NextTextFrame"), (Strings{"u107", "n"}));
    EXPECT_EQ(all_attr(master, "<TextFrame ", "ParentStory"), (Strings{"u108", "u108"}));
    EXPECT_EQ(all_attr(master, "<TextFrame ", "ItemLayer"), (Strings{"u100", "u100"}));
    EXPECT_EQ(all_attr(master, "<TextFrame ", "ItemTransform"),
              (Strings{"1 0 0 1 -559.275590551 -384.944881889", "1 0 0 1 36 -384.944881889"}));
    EXPECT_EQ(
        all_attr(master, "<PathPointType ", "Anchor"),
        (Strings{"0 0", "0 769.889763778", "523.275590551 769.889763778", "523.275590551 0", "0 0",
                 "0 769.889763778", "523.275590551 769.889763778", "523.275590551 0"}));
    EXPECT_EQ(all_attr(master, "<TextFramePreference ", "TextColumnFixedWidth"),
              (Strings{"523.275590551", "523.275590551"}));
}

TEST(NewDocumentAssembly, SpreadAndPageSelfsInterleave) {
    NewDocumentSettings s;
    s.page_count = 5;
    const auto parts = parts_of(s);
    const std::string& designmap = part(parts, "designmap.xml");
    EXPECT_EQ(
        all_attr(designmap, "<idPkg:Spread ", "src"),
        (Strings{"Spreads/Spread_u106.xml", "Spreads/Spread_u108.xml", "Spreads/Spread_u10b.xml"}));
    EXPECT_EQ(all_attr(part(parts, "Spreads/Spread_u10b.xml"), "<Page ", "Self"),
              (Strings{"u10c", "u10d"}));
    EXPECT_EQ(all_attr(part(parts, "Spreads/Spread_u10b.xml"), "<Page ", "Name"),
              (Strings{"4", "5"}));

    NewDocumentSettings single;
    single.facing = false;
    EXPECT_EQ(parts_of(single)[10].path, "Spreads/Spread_u105.xml");
}

TEST(NewDocumentAssembly, NameIsEscapedAndIdsFollowTheSeed) {
    NewDocumentSettings s;
    s.name = "Tom & \"Jerry\"";
    const auto parts = parts_of(s);
    EXPECT_EQ(attr(start_tag(part(parts, "designmap.xml"), "<Document "), "Name"),
              "Tom &amp; &quot;Jerry&quot;");
    const std::string metadata = part(parts, "META-INF/metadata.xml");
    const std::string uuid = idml::document_uuid_from_text(s.doc_id_seed);
    EXPECT_NE(metadata.find("xmp.iid:" + uuid + "<"), std::string::npos);
    EXPECT_NE(metadata.find("<xmpMM:OriginalDocumentID>xmp.did:" + uuid), std::string::npos);
    NewDocumentSettings other;
    other.doc_id_seed = "another";
    EXPECT_EQ(part(parts_of(other), "META-INF/metadata.xml").find(uuid), std::string::npos);
}

TEST(NewDocumentAssembly, DocumentUuid) {
    EXPECT_EQ(idml::document_uuid_from_text("abc"), "e71fa219-0541-474b-bcb4-a82357029986");
    const std::string empty = idml::document_uuid_from_text("");
    EXPECT_EQ(empty.size(), 36u);
    EXPECT_EQ(empty[14], '4');
}

TEST(NewDocumentSpreads, GeometryFollowsTheSettings) {
    struct Case {
        const char* what;
        std::function<void(NewDocumentSettings&)> change;
        const char* spread;       // path of the spread checked
        Strings page_transforms;  // ItemTransform of its pages
        const char* spread_transform;
        const char* binding_location;
    };
    const std::vector<Case> cases = {
        {"defaults",
         [](auto&) {},
         "Spreads/Spread_u106.xml",
         {"1 0 0 1 0 -420.944881889"},
         "1 0 0 1 0 0",
         "0"},
        {"second spread of three pages",
         [](auto& s) { s.page_count = 3; },
         "Spreads/Spread_u108.xml",
         {"1 0 0 1 -595.275590551 -420.944881889", "1 0 0 1 0 -420.944881889"},
         "1 0 0 1 0 1021.889763778",
         "1"},
        {"right-to-left pair",
         [](auto& s) {
             s.page_count = 3;
             s.page_binding = "RightToLeft";
         },
         "Spreads/Spread_u108.xml",
         {"1 0 0 1 0 -420.944881889", "1 0 0 1 -595.275590551 -420.944881889"},
         "1 0 0 1 0 1021.889763778",
         "1"},
        {"right-to-left single page",
         [](auto& s) {
             s.facing = false;
             s.page_binding = "RightToLeft";
         },
         "Spreads/Spread_u105.xml",
         {"1 0 0 1 -595.275590551 -420.944881889"},
         "1 0 0 1 0 0",
         "0"},
        {"letter, third non-facing spread",
         [](auto& s) {
             s.facing = false;
             s.page_count = 3;
             s.page_w_pt = 612;
             s.page_h_pt = 792;
         },
         "Spreads/Spread_u109.xml",
         {"1 0 0 1 0 -396"},
         "1 0 0 1 0 1944",
         "0"},
    };
    for (const Case& c : cases) {
        NewDocumentSettings s;
        c.change(s);
        const auto parts = parts_of(s);
        const std::string& spread = part(parts, c.spread);
        EXPECT_EQ(all_attr(spread, "<Page ", "ItemTransform"), c.page_transforms) << c.what;
        const std::string tag = start_tag(spread, "<Spread ");
        EXPECT_EQ(attr(tag, "ItemTransform"), c.spread_transform) << c.what;
        EXPECT_EQ(attr(tag, "BindingLocation"), c.binding_location) << c.what;
        EXPECT_EQ(attr(tag, "PageCount"), std::to_string(c.page_transforms.size())) << c.what;
    }
}

TEST(NewDocumentSpreads, MasterPagesAndColumns) {
    NewDocumentSettings s;
    std::string master =
        idml::newdoc_master_spread_part(s, "u103", {"u104", "u105"}, {}, "", "u100");
    EXPECT_EQ(attr(start_tag(master, "<MasterSpread "), "PageCount"), "2");
    EXPECT_EQ(attr(start_tag(master, "<MasterSpread "), "PrimaryTextFrame"), "n");
    EXPECT_EQ(all_attr(master, "<Page ", "ItemTransform"),
              (Strings{"1 0 0 1 -595.275590551 -420.944881889", "1 0 0 1 0 -420.944881889"}));
    EXPECT_EQ(all_attr(master, "<Page ", "AppliedAlternateLayout"), (Strings{"n", "n"}));
    EXPECT_EQ(master.find("<Descriptor"), std::string::npos);
    EXPECT_EQ(master.substr(master.size() - 23), "\n</idPkg:MasterSpread>\n");

    EXPECT_EQ(idml::newdoc_columns_positions(s), "0 523.275590551");
    s.columns = 2;
    EXPECT_EQ(idml::newdoc_columns_positions(s),
              "0 255.63779527550003 267.6377952755 523.275590551");

    // A non-facing master has one page whose frame threads nowhere.
    NewDocumentSettings single;
    single.facing = false;
    single.primary_text_frame = true;
    master = idml::newdoc_master_spread_part(single, "u103", {"u104"}, {"u105"}, "u106", "u100");
    EXPECT_EQ(attr(start_tag(master, "<MasterSpread "), "PrimaryTextFrame"), "u105");
    EXPECT_EQ(attr(start_tag(master, "<TextFrame "), "PreviousTextFrame"), "n");
    EXPECT_EQ(attr(start_tag(master, "<TextFrame "), "NextTextFrame"), "n");
    EXPECT_EQ(attr(start_tag(master, "<TextFrame "), "ItemTransform"), "1 0 0 1 36 -384.944881889");

    // Right-to-left: the frame on the page at x = 0 starts at the inside margin.
    NewDocumentSettings rtl;
    rtl.page_binding = "RightToLeft";
    rtl.margin_inside = 20;
    const std::string frame = idml::newdoc_primary_text_frame(rtl, "f", "s", "", "", true, "l");
    EXPECT_EQ(attr(start_tag(frame, "<TextFrame "), "ItemTransform"), "1 0 0 1 20 -384.944881889");
}

TEST(NewDocumentSpreads, StartPageNumberDoesNotRenamePages) {
    NewDocumentSettings s;
    s.start_page_number = 5;
    s.page_count = 2;
    const auto parts = parts_of(s);
    EXPECT_EQ(all_attr(part(parts, "Spreads/Spread_u108.xml"), "<Page ", "Name"), Strings{"2"});
    EXPECT_NE(part(parts, "Spreads/Spread_u108.xml").find("<ListItem type=\"long\">2</ListItem>"),
              std::string::npos);
}

TEST(NewDocumentAssembly, BaseFontChangesOnlyItsSpots) {
    NewDocumentSettings arial;
    arial.base_font.family = "Arial";
    arial.base_font.face = "Bold";
    const auto stock = parts_of(NewDocumentSettings{});
    const auto changed = parts_of(arial);
    ASSERT_EQ(stock.size(), changed.size());
    for (std::size_t i = 0; i < stock.size(); ++i) {
        if (stock[i].path == "Resources/Fonts.xml") continue;  // rewritten as a whole
        std::string text = changed[i].text;
        for (std::string::size_type at;
             (at = text.find(">Arial</AppliedFont>")) != std::string::npos;)
            text.replace(at, 6, ">Minion Pro");
        for (std::string::size_type at;
             (at = text.find("FontStyle=\"Bold\"")) != std::string::npos;)
            text.replace(at, 16, "FontStyle=\"Regular\"");
        EXPECT_EQ(text, stock[i].text) << stock[i].path;
    }
}

TEST(NewDocumentAssembly, SameSettingsGiveTheSameTexts) {
    NewDocumentSettings s;
    s.page_count = 4;
    s.primary_text_frame = true;
    const auto a = parts_of(s);
    const auto b = parts_of(s);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].text, b[i].text) << a[i].path;
}

TEST(NewDocumentAssembly, EveryPartIsWellFormed) {
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
    std::vector<NewDocumentSettings> documents(4);
    documents[1].primary_text_frame = true;
    documents[1].page_count = 4;
    documents[1].columns = 3;
    documents[2].base_font = {"A&B <\"C\">", "It'alic", "", "", "", "Installed", 0};
    documents[2].cjk_font = documents[2].base_font;
    documents[2].name = "<&>";
    documents[3].facing = false;
    documents[3].page_binding = "RightToLeft";
    documents[3].keep_sample_styles = false;
    qv::test::TempDir dir;
    for (const NewDocumentSettings& s : documents) {
        for (const auto& p : parts_of(s)) {
            if (p.path == "mimetype") continue;
            const std::string file = dir.file("part.xml");
            ASSERT_TRUE(qv::test::write_file(file, p.text));
            const std::string command = "xmllint --noout '" + file + "' 2>/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0) << p.path << " of " << s.name;
        }
    }
}

}  // namespace
