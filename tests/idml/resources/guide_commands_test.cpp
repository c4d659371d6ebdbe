// Guide and view preferences, ruler guide placement and the two guide commands, each as one
// undoable step with its refusals; on the model tests' package (spread sa: pages pa1 at x -612
// and pa2 at 0, 612 x 792, both self-closing) and on a real document with layers and guides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "idml/package/package_scene.h"
#include "idml/resources/guide_commands.h"
#include "idml/resources/guide_prefs.h"
#include "idml/resources/guide_prefs_writers.h"
#include "idml/resources/ruler_guides.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/support/temp_dir.h"

namespace {

using qv::test::modelfx::Doc;
namespace fx = qv::test::modelfx;

std::string part_text(idml::PackageScene& package, const std::string& path) {
    const svgscene::Node* root = package.root(package.part_index(path));
    return root == nullptr ? std::string() : root->to_xml();
}

std::vector<std::string> locations_in(const std::string& xml) {
    std::vector<std::string> out;
    const svgscene::Document doc = svgscene::parse_document(xml);
    doc.root.for_each_element([&](const svgscene::Node& e) {
        if (svgscene::local_name(e.name) == "Guide") out.push_back(e.attr("Location"));
    });
    return out;
}

std::map<std::string, std::string> parts_with_prefs(const std::string& inner) {
    return fx::with("Resources/Preferences.xml", fx::preferences(inner));
}

TEST(GuidePrefs, DefaultsUnitsAndReading) {
    Doc bare;
    const auto guides = idml::read_guide_preference(*bare.model);
    EXPECT_FALSE(guides.present);
    EXPECT_TRUE(guides.guides_shown);
    EXPECT_TRUE(guides.guides_snap_to);
    EXPECT_FALSE(guides.guides_locked || guides.guides_in_back);
    EXPECT_EQ(guides.ruler_guides_view_threshold, 5);
    EXPECT_EQ(guides.ruler_guides_colour.text, "Cyan");
    EXPECT_TRUE(guides.ruler_guides_colour.resolved);

    Doc doc(parts_with_prefs(
        "\t<ViewPreference HorizontalMeasurementUnits=\"Millimeters\" VerticalMeasurementUnits=\"Bai\" "
        "PointsPerInch=\"x\" ShowRulers=\"false\" RulerOrigin=\"\"/>\n"));
    const auto view = idml::read_view_preference(*doc.model);
    EXPECT_TRUE(view.present);
    EXPECT_EQ(view.points_per_inch, 72);
    EXPECT_EQ(view.ruler_origin, "SpreadOrigin");
    EXPECT_FALSE(view.rulers_shown);
    EXPECT_DOUBLE_EQ(view.horizontal_points_per_unit(), 72 / 25.4);
    EXPECT_EQ(view.vertical_points_per_unit(), 1);
    double out = -1;
    EXPECT_TRUE(idml::points_per_unit("Custom", 72, 0, out));
    EXPECT_EQ(out, 12);
    EXPECT_TRUE(idml::points_per_unit("Picas", NAN, 0, out));
    EXPECT_EQ(out, 12);
    EXPECT_TRUE(idml::points_per_unit("Inches", -1, 0, out));
    EXPECT_EQ(out, 72);
    out = -1;
    EXPECT_FALSE(idml::points_per_unit("U", 72, 0, out));
    EXPECT_EQ(out, -1);
}

TEST(GuidePrefs, GuidePreferencesOperation) {
    Doc bare;
    idml::GuidePreferenceEdit edit;
    edit.guides_shown = true;
    EXPECT_EQ(idml::set_guide_preferences(bare.package, edit, "").error,
              "idml: this document has no <GuidePreference> to change");

    Doc doc(parts_with_prefs("\t<GuidePreference GuidesShown=\"true\"/>\n"));
    const auto noop = idml::set_guide_preferences(doc.package, edit, "");
    EXPECT_TRUE(noop.noop);
    EXPECT_EQ(noop.error, "idml: the document already has these guide preferences");
    EXPECT_EQ(noop.undo_label, "Guide Preferences");

    idml::GuidePreferenceEdit bad;
    bad.ruler_guides_view_threshold = 4000.5;
    EXPECT_NE(idml::set_guide_preferences(doc.package, bad, "").error.find("between 5 and 4000"),
              std::string::npos);
    bad.ruler_guides_view_threshold = NAN;
    EXPECT_EQ(idml::set_guide_preferences(doc.package, bad, "").error,
              "idml: the ruler guides view threshold must be a number");
    bad = {};
    bad.ruler_guides_colour = "cyan";
    EXPECT_EQ(idml::set_guide_preferences(doc.package, bad, "").error,
              "idml: \"cyan\" is not an InDesign UI colour");

    idml::GuidePreferenceEdit change;
    change.guides_locked = true;
    change.ruler_guides_view_threshold = 4000;
    change.ruler_guides_colour = "Red";
    const auto done = idml::set_guide_preferences(doc.package, change, "");
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(done.undo_label, "Guide Preferences");
    const auto after = idml::read_guide_preference(*doc.model);
    EXPECT_TRUE(after.guides_locked);
    EXPECT_EQ(after.ruler_guides_view_threshold, 4000);
    EXPECT_EQ(after.ruler_guides_colour.text, "Red");
    EXPECT_NE(part_text(doc.package, "Resources/Preferences.xml")
                  .find("<RulerGuidesColor type=\"enumeration\">Red</RulerGuidesColor>"),
              std::string::npos);
}

TEST(GuidePrefs, UnitsAndIncrements) {
    Doc doc(parts_with_prefs("\t<ViewPreference PointsPerInch=\"72\"/>\n"));
    idml::ViewPreferenceEdit edit;
    edit.points_per_inch = 71.99;
    EXPECT_NE(idml::set_units_and_increments(doc.package, edit, "").error.find("points per inch"),
              std::string::npos);
    edit = {};
    edit.guide_snap_zone = 0;
    EXPECT_FALSE(idml::set_units_and_increments(doc.package, edit, "").ok);
    edit = {};
    edit.horizontal_units = "points";
    EXPECT_EQ(idml::set_units_and_increments(doc.package, edit, "").error,
              "idml: \"points\" is not one of IDML's measurement units");
    edit = {};
    edit.points_per_inch = 72;
    const auto noop = idml::set_units_and_increments(doc.package, edit, "");
    EXPECT_TRUE(noop.noop);
    EXPECT_EQ(noop.error, "idml: the document already has these view preferences");
    edit.points_per_inch = 288;
    edit.cursor_key_increment = 0.001;
    edit.horizontal_units = "Millimeters";
    const auto done = idml::set_units_and_increments(doc.package, edit, "");
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(done.undo_label, "Units & Increments");
    const auto view = idml::read_view_preference(*doc.model);
    EXPECT_EQ(view.points_per_inch, 288);
    EXPECT_EQ(view.horizontal_units, "Millimeters");
    Doc bare;
    EXPECT_EQ(idml::set_units_and_increments(bare.package, edit, "").error,
              "idml: this document has no <ViewPreference> to change");
}

TEST(GuidePrefs, GuidesAndPasteboardInOneStep) {
    // The model tests' preferences hold a self-closing PasteboardPreference: two colours in one
    // step must both land although the first opens the element.
    Doc doc(parts_with_prefs("\t<GuidePreference GuidesShown=\"true\"/>\n"));
    idml::GuidePreferenceEdit guides;
    guides.guides_locked = true;
    idml::PasteboardPreferenceEdit pasteboard;
    pasteboard.margin_x = 100;
    pasteboard.preview_background_colour = "LightGray";
    pasteboard.bleed_guide_colour = "Red";
    const std::size_t steps = doc.package.history.steps.size();
    const auto done = idml::set_guides_and_pasteboard(doc.package, guides, pasteboard, "");
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(done.undo_label, "Guides & Pasteboard");
    EXPECT_EQ(doc.package.history.steps.size(), steps + 1);
    const std::string xml = part_text(doc.package, "Resources/Preferences.xml");
    EXPECT_NE(xml.find("PasteboardMargins=\"100 36\""), std::string::npos) << xml;
    EXPECT_NE(xml.find(">LightGray</PreviewBackgroundColor>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">Red</BleedGuideColor>"), std::string::npos) << xml;
    const auto again = idml::set_guides_and_pasteboard(doc.package, guides, pasteboard, "");
    EXPECT_TRUE(again.noop);
    EXPECT_EQ(again.error, "idml: the document already has these preferences");
    pasteboard.margin_x = 9000;
    EXPECT_FALSE(idml::set_guides_and_pasteboard(doc.package, guides, pasteboard, "").ok);
    Doc bare;
    EXPECT_EQ(idml::set_guides_and_pasteboard(bare.package, guides, {}, "").error,
              "idml: this document has no <GuidePreference> to change");
}

TEST(GuidePrefs, MarginsAndColumns) {
    Doc doc(fx::with("Spreads/Spread_sb.xml",
                     fx::spread_part("sb", fx::page("pb1", 0, 612,
                                                    "><MarginPreference Top=\"36\" Bottom=\"36\" "
                                                    "Left=\"36\" Right=\"36\" ColumnCount=\"1\" "
                                                    "ColumnGutter=\"12\"/></Page"))));
    idml::MarginsColumnsRequest request;
    request.column_count = 2;
    EXPECT_EQ(idml::set_margins_and_columns(doc.package, {}, request).error,
              "idml: no page was named");
    EXPECT_EQ(idml::set_margins_and_columns(doc.package, {"pa1"}, request).error,
              "idml: page \"pa1\" carries no <MarginPreference> to change");
    const auto done = idml::set_margins_and_columns(doc.package, {"pb1"}, request);
    ASSERT_TRUE(done.ok) << done.error;
    EXPECT_EQ(done.undo_label, "Margins and Columns");
    EXPECT_NE(part_text(doc.package, "Spreads/Spread_sb.xml")
                  .find("ColumnCount=\"2\" ColumnGutter=\"12\" ColumnsPositions=\"0 264 276 540\""),
              std::string::npos);
    const auto again = idml::set_margins_and_columns(doc.package, {"pb1"}, request);
    EXPECT_TRUE(again.noop);
    EXPECT_EQ(again.error, "idml: those pages already have exactly these margins and columns");
    request.column_count = 217;
    EXPECT_FALSE(idml::set_margins_and_columns(doc.package, {"pb1"}, request).ok);
}

TEST(RulerGuides, PagePlacementAcrossASpread) {
    Doc doc;
    struct Case {
        bool vertical;
        double location;
        bool fit;
        const char* page;
        int index_value;
    } cases[] = {
        {true, 700, true, "pa2", 2},  {true, 612, true, "pa1", 1}, {true, -5, true, "pa1", 1},
        {true, 1300, true, "pa2", 2}, {false, 10, true, "pa1", 1}, {true, 700, false, "pa2", 0},
    };
    for (const Case& c : cases) {
        const auto choice = idml::resolve_guide_page(*doc.model, "pa2", c.vertical, c.location, c.fit);
        ASSERT_TRUE(choice.ok);
        EXPECT_EQ(choice.page_self, c.page) << c.location;
        EXPECT_EQ(choice.page_index_value, c.index_value) << c.location;
    }
    EXPECT_EQ(idml::resolve_guide_page(*doc.model, "nope", true, 0, true).error,
              "idml: \"nope\" is not a <Page> of any spread or master spread");
    double x = 0, y = 0;
    EXPECT_EQ(idml::guide_origin_page(*doc.model, "pa2", &x, &y), "pa1");
    EXPECT_EQ(x, -612);
    EXPECT_EQ(y, 0);
}

TEST(RulerGuides, TargetLayerAndRefusals) {
    auto layered = [](const std::string& layers) {
        std::string designmap = fx::designmap();
        const std::string old =
            "\t<Layer Self=\"l1\" Name=\"Layer 1\"/>\n\t<Layer Self=\"l2\" Name=\"Layer 2\"/>\n";
        designmap.replace(designmap.find(old), old.size(), layers);
        return fx::with("designmap.xml", designmap);
    };
    Doc none(layered(""));
    auto choice = idml::guide_target_layer(*none.model);
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.layer, "");
    Doc locked_top(layered("\t<Layer Self=\"a\" Name=\"A\"/>\n\t<Layer Self=\"b\" Name=\"B\" "
                           "Locked=\"true\"/>\n"));
    EXPECT_EQ(idml::guide_target_layer(*locked_top.model).layer, "a");
    Doc hidden_guides(layered("\t<Layer Self=\"a\" Name=\"A\"/>\n\t<Layer Self=\"b\" Name=\"B\" "
                              "ShowGuides=\"false\"/>\n"));
    EXPECT_NE(idml::guide_target_layer(*hidden_guides.model).error.find("\"B\" does not SHOW"),
              std::string::npos);
    Doc all_hidden(layered("\t<Layer Self=\"a\" Name=\"A\" Visible=\"false\"/>\n"));
    EXPECT_NE(idml::guide_target_layer(*all_hidden.model).error.find("every layer"),
              std::string::npos);

    // The layer's lock wins over the guide's own; a hidden layer named explicitly is accepted.
    Doc doc(layered("\t<Layer Self=\"a\" Name=\"A\" LockGuides=\"true\"/>\n\t<Layer Self=\"h\" "
                    "Name=\"H\" Visible=\"false\"/>\n"));
    const auto flags = idml::layer_guide_flags(*doc.model);
    auto guide = svgscene::parse_document("<Guide Self=\"g\" Locked=\"true\" ItemLayer=\"a\"/>");
    const auto info = idml::read_guide(guide.root.children[0], "pa1", false, flags);
    EXPECT_FALSE(info.editable);
    EXPECT_NE(info.refusal.find("whose guides are LOCKED"), std::string::npos);
    EXPECT_FALSE(info.fit_to_page);
    EXPECT_EQ(info.page_index, -1);
    EXPECT_EQ(info.view_threshold, 5);
    idml::GuideOptions options;
    options.layer = "h";
    EXPECT_TRUE(idml::add_ruler_guide(doc.package, "pa1", true, 10, options).ok);
    options.layer = "a";
    EXPECT_NE(idml::add_ruler_guide(doc.package, "pa1", true, 10, options).error.find("LOCKED"),
              std::string::npos);
    options.layer = "zz";
    EXPECT_EQ(idml::add_ruler_guide(doc.package, "pa1", true, 10, options).error,
              "idml: \"zz\" is not a <Layer> of this document");
}

TEST(RulerGuides, ElementText) {
    idml::GuideSpec spec;
    spec.location = 72;
    spec.item_layer = "l1";
    spec.page_index = 1;
    spec.guide_colour = "Cyan";
    EXPECT_EQ(idml::guide_element_text("g1", spec, "\n\t\t\t"),
              "<Guide Self=\"g1\" OverriddenPageItemProps=\"\" Orientation=\"Vertical\" "
              "Location=\"72\" FitToPage=\"true\" ViewThreshold=\"5\" Locked=\"false\" "
              "ItemLayer=\"l1\" PageIndex=\"1\" GuideType=\"Ruler\" GuideZone=\"1\">\n\t\t\t\t"
              "<Properties>\n\t\t\t\t\t<GuideColor type=\"enumeration\">Cyan</GuideColor>\n\t\t\t\t"
              "</Properties>\n\t\t\t</Guide>");
    spec.guide_colour.clear();
    spec.item_layer.clear();
    spec.vertical = false;
    EXPECT_EQ(idml::guide_element_text("g2", spec, "\n"),
              "<Guide Self=\"g2\" OverriddenPageItemProps=\"\" Orientation=\"Horizontal\" "
              "Location=\"72\" FitToPage=\"true\" ViewThreshold=\"5\" Locked=\"false\" "
              "PageIndex=\"1\" GuideType=\"Ruler\" GuideZone=\"1\" />");
}

TEST(GuideCommands, CreateGuideGoesOnThePageItsLocationFallsOn) {
    Doc doc;
    const auto r = idml::add_ruler_guide(doc.package, "pa1", true, 700, {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.undo_label, "Create Guide");
    ASSERT_EQ(r.new_selfs.size(), 1u);
    const std::string xml = part_text(doc.package, "Spreads/Spread_sa.xml");
    // The self-closing page pa2 was opened and holds the guide.
    const std::size_t page = xml.find("<Page Self=\"pa2\"");
    const std::size_t guide = xml.find("<Guide Self=\"" + r.new_selfs[0] + "\"");
    const std::size_t end = xml.find("</Page>", page);
    ASSERT_NE(guide, std::string::npos);
    EXPECT_LT(page, guide);
    EXPECT_LT(guide, end);
    EXPECT_NE(xml.find("PageIndex=\"2\"", guide), std::string::npos);
    EXPECT_EQ(idml::add_ruler_guide(doc.package, "pa1", true, NAN, {}).error,
              "idml: the guide location must be a number");
}

TEST(GuideCommands, CreateGuidesNumbersAndRefusals) {
    Doc doc(fx::with("Spreads/Spread_sb.xml",
                     fx::spread_part("sb", fx::page("pb1", 0, 612,
                                                    "><MarginPreference Top=\"36\" Bottom=\"36\" "
                                                    "Left=\"0\" Right=\"0\"/></Page") +
                                               "")));
    // Two columns with a 12-point gutter on pb1 (a page alone at x 0): guides at 300 and 312;
    // three rows fitted to the margins: 276 and 516.
    idml::CreateGuidesOptions options;
    options.columns = 2;
    options.column_gutter = 12;
    auto r = idml::create_guides(doc.package, {"pb1"}, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.new_selfs.size(), 2u);
    EXPECT_EQ(locations_in(part_text(doc.package, "Spreads/Spread_sb.xml")),
              (std::vector<std::string>{"300", "312"}));
    options = {};
    options.rows = 3;
    options.fit_to_margins = true;
    options.remove_existing = true;
    r = idml::create_guides(doc.package, {"pb1"}, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(locations_in(part_text(doc.package, "Spreads/Spread_sb.xml")),
              (std::vector<std::string>{"276", "516"}));

    // Ten columns with gutter 100 leave no room: refused, and nothing is written, not even the
    // removals.
    const std::string before = part_text(doc.package, "Spreads/Spread_sb.xml");
    const std::size_t steps = doc.package.history.steps.size();
    options = {};
    options.columns = 10;
    options.column_gutter = 100;
    options.remove_existing = true;
    r = idml::create_guides(doc.package, {"pb1"}, options);
    EXPECT_EQ(r.error, "idml: the gutters asked for leave no room for 10 columns on page \"pb1\"");
    EXPECT_EQ(part_text(doc.package, "Spreads/Spread_sb.xml"), before);
    EXPECT_EQ(doc.package.history.steps.size(), steps);

    struct Refusal {
        idml::CreateGuidesOptions options;
        std::vector<std::string> pages;
        const char* text;
    };
    auto with = [](int rows, int columns, double gutter, bool remove) {
        idml::CreateGuidesOptions o;
        o.rows = rows;
        o.columns = columns;
        o.column_gutter = gutter;
        o.remove_existing = remove;
        return o;
    };
    const Refusal refusals[] = {
        {with(1, 1, 0, false), {}, "idml: no page was named"},
        {with(0, 101, 0, false), {"nope"}, "idml: the number of columns must be between 0 and 100"},
        {with(-1, 2, 0, false), {"pb1"}, "idml: the number of rows must be between 0 and 100"},
        {with(0, 0, 0, false), {"pb1"}, "idml: Create Guides was asked for neither rows nor columns"},
        {with(0, 2, -0.5, false), {"pb1"}, "idml: a gutter cannot be negative"},
        {with(0, 2, NAN, false), {"pb1"}, "idml: a gutter cannot be negative"},
        {with(0, 2, 0, false), {"nope"},
         "idml: \"nope\" is not a <Page> of any spread or master spread"},
    };
    for (const Refusal& c : refusals) {
        EXPECT_EQ(idml::create_guides(doc.package, c.pages, c.options).error, c.text);
    }
    const auto nothing = idml::create_guides(doc.package, {"pa1"}, with(1, 1, 0, false));
    EXPECT_TRUE(nothing.noop);
    EXPECT_EQ(nothing.error, "idml: Create Guides had nothing to do");
}

TEST(GuideCommands, RightHandPageLocationsAndLockedGuides) {
    Doc doc;
    idml::CreateGuidesOptions options;
    options.columns = 2;
    // pa2 sits 612 right of pa1, the spread's left-most page: page x 306 is Location 918. Both
    // guides on the same self-closing page: the page must stay addressable after the first.
    options.rows = 2;
    const auto r = idml::create_guides(doc.package, {"pa2"}, options);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string spread = part_text(doc.package, "Spreads/Spread_sa.xml");
    EXPECT_EQ(locations_in(spread), (std::vector<std::string>{"918", "396"}));
    // The opened page keeps its guides inside, each on its own line, the end tag on its own.
    const std::size_t page = spread.find("<Page Self=\"pa2\"");
    const std::size_t end = spread.find("</Page>", page);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(spread.compare(end - 3, 3, "\n\t\t"), 0) << spread.substr(page, end - page + 7);
    EXPECT_EQ(spread.find("<Guide", end), std::string::npos);

    Doc locked(fx::with("Spreads/Spread_sb.xml",
                        fx::spread_part("sb", fx::page("pb1", 0, 612,
                                                       "><Guide Self=\"gl\" Locked=\"true\"/></Page"))));
    options = {};
    options.remove_existing = true;
    EXPECT_EQ(idml::create_guides(locked.package, {"pb1"}, options).error,
              "idml: that guide is LOCKED (<Guide Locked=\"true\">) — unlock it in Layout ▸ "
              "Ruler Guides… first");
}

TEST(GuideCommands, RealDocumentEveryPageOneStepUndoneByteForByte) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string file = dir + "/Starou__SimpleIDML__4-pages-layers-with-guides.idml";
    if (dir.empty() || qv::test::read_file(file).empty()) GTEST_SKIP() << "fixture absent";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(file)).ok);
    std::vector<std::string> pages;
    std::vector<std::pair<std::string, std::string>> spreads;
    {
        idml::DocModel model(&package);
        for (const auto& slot : idml::page_slots(model)) {
            if (!slot.on_master) pages.push_back(slot.self);
        }
        for (const auto& spread : model.spreads()) {
            const std::string path = spread.part_path();
            spreads.emplace_back(path, part_text(package, path));
        }
    }
    ASSERT_FALSE(pages.empty());
    const std::size_t steps = package.history.steps.size();
    idml::CreateGuidesOptions options;
    options.rows = 2;
    options.columns = 2;
    const auto r = idml::create_guides(package, pages, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.new_selfs.size(), pages.size() * 2);
    EXPECT_EQ(package.history.steps.size(), steps + 1);
    ASSERT_TRUE(package.undo());
    for (const auto& [path, text] : spreads) EXPECT_EQ(part_text(package, path), text) << path;
}

}  // namespace
