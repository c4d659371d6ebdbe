// Page-item paint through the object-style cascade, and the document settings lookups:
// sections and the section of a page, spread page areas and pasteboards.
#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

namespace {

std::string prefs_without_page_item_default(const std::string& pasteboard) {
    return std::string(fx::kDecl) + "<idPkg:Preferences " + fx::kNs + ">\n" + pasteboard +
           "</idPkg:Preferences>\n";
}

}  // namespace

TEST(PaintReaders, CascadeToDefaults) {
    const std::string styles = fx::styles(
        "\t\t<ObjectStyle Self=\"ObjectStyle/Base\" StrokeColor=\"Color/Base\" "
        "StrokeWeight=\"3\"/>\n"
        "\t\t<ObjectStyle Self=\"ObjectStyle/Off\" EnableStroke=\"false\" StrokeColor=\"Color/Off\">"
        "<Properties><BasedOn type=\"object\">ObjectStyle/Base</BasedOn></Properties></ObjectStyle>\n");
    const std::string spread = fx::spread_part(
        "sa", fx::page("pa1", 0) + "\t\t" +
                  fx::item("Rectangle", "plain", 0, 0, 5, 5) + "\n\t\t" +
                  fx::item("Rectangle", "styled", 0, 0, 5, 5, "1 0 0 1 0 0", "",
                           " AppliedObjectStyle=\"ObjectStyle/Off\" StrokeWeight=\"0.5pt\"") +
                  "\n\t\t" +
                  fx::item("Rectangle", "blanks", 0, 0, 5, 5, "1 0 0 1 0 0", "",
                           " StrokeWeight=\" 2 \"") + "\n");
    auto parts = fx::with("Resources/Styles.xml", styles);
    parts["Spreads/Spread_sa.xml"] = spread;
    parts["Resources/Preferences.xml"] = prefs_without_page_item_default("");
    fx::Doc d(parts);
    const idml::PageItemModel plain = d.item("plain");
    EXPECT_EQ(plain.fill_color(), "Swatch/None");
    EXPECT_EQ(plain.stroke_color(), "Swatch/None");
    EXPECT_EQ(plain.stroke_weight(), 1.0);
    EXPECT_EQ(plain.stroke_type(), "StrokeStyle/$ID/Solid");
    EXPECT_EQ(plain.stroke_alignment(), "CenterAlignment");
    const idml::PageItemModel styled = d.item("styled");
    // The switched-off style is passed over for its stroke; its parent gives it.
    EXPECT_EQ(styled.stroke_color(), "Color/Base");
    EXPECT_FALSE(styled.stroke_weight().has_value());  // a unit suffix does not read
    EXPECT_EQ(d.item("blanks").stroke_weight(), 2.0);
    EXPECT_EQ(idml::PageItemModel().fill_color(), "");
    EXPECT_FALSE(idml::PageItemModel().stroke_weight().has_value());
    // The PageItemDefault of the standard test document.
    fx::Doc standard;
    EXPECT_EQ(standard.item("ov1").fill_color(), "Color/Paper");
}

TEST(DocumentSettings, SectionsGovernTheirPages) {
    // Pages in designmap order: pb1 (spread B), then pa1, pa2 (spread A).
    const std::string sections =
        "\t<Section Self=\"s0\" PageStart=\"pb1\"/>\n\t<Section Self=\"s1\" PageStart=\"pa1\"/>\n"
        "\t<Section Self=\"s1b\" PageStart=\"pa1\"/>\n\t<Section Self=\"sn\" PageStart=\"n\"/>\n"
        "\t<Section Self=\"sm\" PageStart=\"mp1\"/>\n\t<Section Self=\"se\"/>\n";
    fx::Doc d(fx::with("designmap.xml", fx::designmap(sections)));
    ASSERT_EQ(d.model->sections().size(), 6u);
    auto section_of = [&](const std::string& page) {
        return d.model->section_of_page(d.item(page)).attr("Self");
    };
    EXPECT_EQ(section_of("pb1"), "s0");
    EXPECT_EQ(section_of("pa1"), "s1b");  // the last of two on one page
    EXPECT_EQ(section_of("pa2"), "s1b");
    EXPECT_FALSE(d.model->section_of_page(d.item("ov1")).resolves());  // not a page
    fx::Doc bare(fx::with("designmap.xml", fx::designmap()));
    EXPECT_FALSE(bare.model->section_of_page(bare.item("pa1")).resolves());
}

TEST(DocumentSettings, PageAreaAndPasteboard) {
    // Spread A: pages at x -612 and 0, 612 wide, 792 high, 396 above the origin.
    fx::Doc d;  // PasteboardMargins "72 36"
    const idml::PageItemModel spread = d.model->spreads()[1];
    ASSERT_EQ(spread.attr("Self"), "sa");
    const idml::Rect area = d.model->spread_page_area(spread);
    EXPECT_DOUBLE_EQ(area.x, -612);
    EXPECT_DOUBLE_EQ(area.width, 1224);
    EXPECT_DOUBLE_EQ(area.y, -396);
    EXPECT_DOUBLE_EQ(area.height, 792);
    idml::Rect board = d.model->spread_pasteboard(spread);
    EXPECT_DOUBLE_EQ(board.x, -684);
    EXPECT_DOUBLE_EQ(board.width, 1368);
    EXPECT_DOUBLE_EQ(board.y, -432);
    struct Case {
        const char* pref;
        double dx, dy;
    };
    const Case cases[] = {
        {"", 612, 0},  // no preference: the widest page, no vertical margin
        {"\t<PasteboardPreference PasteboardMargins=\"36\" MinimumSpaceAboveAndBelow=\"18\"/>\n",
         612, 18},
        {"\t<PasteboardPreference PasteboardMargins=\"36 18\"/>\n", 36, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pref);
        fx::Doc e(fx::with("Resources/Preferences.xml", prefs_without_page_item_default(c.pref)));
        board = e.model->spread_pasteboard(e.model->spreads()[1]);
        EXPECT_DOUBLE_EQ(board.x, -612 - c.dx);
        EXPECT_DOUBLE_EQ(board.width, 1224 + 2 * c.dx);
        EXPECT_DOUBLE_EQ(board.y, -396 - c.dy);
    }
    EXPECT_DOUBLE_EQ(d.model->spread_page_area(idml::PageItemModel()).width, 0);
}
