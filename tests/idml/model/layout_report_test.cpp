// The page-layout report: the whole text against a golden copy, its JSON validity, the page
// index splice and its clamping, rebuilding after an edit, empty documents, and the JSON
// string and number forms (huge numbers included).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/json_value.h"
#include "idml/model/layout_report.h"
#include "idml/package/package_transaction.h"
#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

const char* kMargins =
    "<MarginPreference ColumnCount=\"3\" ColumnGutter=\"12\" Top=\"36\" Bottom=\"48\" "
    "Left=\"30\" Right=\"20\"/>";

std::map<std::string, std::string> parts() {
    const std::string designmap =
        std::string(fx::kDecl) + "<Document " + fx::kNs + " DOMVersion=\"19.0\" Self=\"d\">\n"
        "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n"
        "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_m1.xml\"/>\n"
        "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_m2.xml\"/>\n"
        "\t<idPkg:Spread src=\"Spreads/Spread_sb.xml\"/>\n"
        "\t<idPkg:Spread src=\"Spreads/Spread_sa.xml\"/>\n"
        "\t<Section Self=\"s1\" Name=\"first\" PageStart=\"pb1\" Marker=\"x\"/>\n"
        "\t<Section Self=\"s2\" Name=\"Intro &quot;q&quot;\\\t&#9;&#11;\" PageStart=\"pb1\" "
        "SectionPrefix=\"S\" Marker=\"M\" ContinueNumbering=\"false\"/>\n"
        "</Document>\n";
    const std::string m2 = std::string(fx::kDecl) + "<idPkg:MasterSpread " + fx::kNs +
                           " DOMVersion=\"19.0\">\n\t<MasterSpread Self=\"m2\" Name=\"B-Empty\" "
                           "BaseName=\"Empty\" NamePrefix=\"B\" AppliedMaster=\"m1\" "
                           "ItemTransform=\"1 0 0 1 0 0\">\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
    auto p = fx::with("designmap.xml", designmap);
    p = fx::with(p, "MasterSpreads/MasterSpread_m2.xml", m2);
    p = fx::with(p, "Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "\t\t<Page Self=\"pb1\" AppliedMaster=\"n\" GeometricBounds=\"0 0 "
                                       "792 612.0001\" ItemTransform=\"1 0 0 1 0 -396\">" +
                                           std::string(kMargins) + "</Page>\n",
                                 " BindingLocation=\"0\""));
    p = fx::with(p, "Spreads/Spread_sa.xml",
                 fx::spread_part("sa", fx::page("pa1", -612, 612.00000004) + fx::page("pa2", 0),
                                 " AllowPageShuffle=\"false\""));
    return p;
}

const char* kGolden =
    "{\"masters\":["
    "{\"id\":\"m1\",\"name\":\"A-Master\",\"prefix\":\"A\",\"pageCount\":2,\"widthPt\":612,"
    "\"heightPt\":792,\"pageBasedOn\":[\"m1\",\"m1\"],\"basedOn\":\"m1\"},"
    "{\"id\":\"m2\",\"name\":\"Empty\",\"prefix\":\"B\",\"pageCount\":1,\"widthPt\":0,"
    "\"heightPt\":0,\"pageBasedOn\":[],\"basedOn\":\"m1\"}],"
    "\"spreads\":["
    "{\"id\":\"sb\",\"allowPageShuffle\":true,\"pages\":["
    "{\"id\":\"pb1\",\"index\":0,\"name\":\"1\",\"widthPt\":612.0001,\"heightPt\":792,"
    "\"masterId\":null,\"masterPrefix\":\"\",\"side\":\"right\",\"margins\":{\"top\":36,"
    "\"bottom\":48,\"inside\":30,\"outside\":20},\"columns\":3,\"gutterPt\":12,"
    "\"sectionStart\":true,\"sectionName\":\"Intro \\\"q\\\"\\\\\\t\\t \",\"sectionPrefix\":\"S\","
    "\"sectionMarker\":\"M\",\"sectionContinuesNumbering\":false}]},"
    "{\"id\":\"sa\",\"allowPageShuffle\":false,\"pages\":["
    "{\"id\":\"pa1\",\"index\":1,\"name\":\"2\",\"widthPt\":612,\"heightPt\":792,"
    "\"masterId\":\"m1\",\"masterPrefix\":\"A\",\"side\":\"left\",\"margins\":{\"top\":0,"
    "\"bottom\":0,\"inside\":0,\"outside\":0},\"columns\":1,\"gutterPt\":0,"
    "\"sectionStart\":false,\"sectionName\":\"\",\"sectionPrefix\":\"\",\"sectionMarker\":\"\","
    "\"sectionContinuesNumbering\":false},"
    "{\"id\":\"pa2\",\"index\":2,\"name\":\"3\",\"widthPt\":612,\"heightPt\":792,"
    "\"masterId\":\"m1\",\"masterPrefix\":\"A\",\"side\":\"right\",\"margins\":{\"top\":0,"
    "\"bottom\":0,\"inside\":0,\"outside\":0},\"columns\":1,\"gutterPt\":0,"
    "\"sectionStart\":false,\"sectionName\":\"\",\"sectionPrefix\":\"\",\"sectionMarker\":\"\","
    "\"sectionContinuesNumbering\":false}]}],"
    "\"currentPageIndex\":1,\"editingMasterId\":null,\"facingPages\":true,"
    "\"rightToLeftBinding\":false,\"documentAllowPageShuffle\":true,"
    "\"preserveLayoutWhenShuffling\":true}";

}  // namespace

TEST(LayoutReport, WholeTextEqualsTheGoldenCopyAndParses) {
    fx::Doc doc(parts());
    const std::string text = doc.model->layout_snapshot_json(1);
    EXPECT_EQ(text, kGolden);
    qvwin::JsonValue value;
    std::string error;
    ASSERT_TRUE(qvwin::JsonValue::parse(text, &value, &error)) << error;
    const qvwin::JsonValue* spreads = value.find("spreads");
    ASSERT_NE(spreads, nullptr);
    EXPECT_EQ(spreads->elements.size(), 2u);
    EXPECT_EQ(value.find("currentPageIndex")->number, 1);
}

TEST(LayoutReport, IndexIsClampedAndTheReportKeptUntilAnEdit) {
    fx::Doc doc(parts());
    auto index_of = [&](int requested) {
        qvwin::JsonValue v;
        EXPECT_TRUE(qvwin::JsonValue::parse(doc.model->layout_snapshot_json(requested), &v, nullptr));
        return v.find("currentPageIndex")->number;
    };
    EXPECT_EQ(index_of(9), 2);
    EXPECT_EQ(index_of(-3), 0);
    EXPECT_EQ(doc.model->report_cache.build_count, 1u);
    const int spread = doc.part("Spreads/Spread_sa.xml");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(spread, doc.id_of("sa"), "AllowPageShuffle", std::string("true"));
    }));
    const std::string after = doc.model->layout_snapshot_json(0);
    EXPECT_EQ(doc.model->report_cache.build_count, 2u);
    EXPECT_EQ(after.find("\"allowPageShuffle\":false"), std::string::npos);
}

TEST(LayoutReport, DocumentWithoutSpreadsOrPreferences) {
    const std::string designmap = std::string(fx::kDecl) + "<Document " + fx::kNs +
                                  " DOMVersion=\"19.0\" Self=\"d\"/>\n";
    fx::Doc doc({{"META-INF/container.xml", qv::test::zipfx::kContainerXml},
                 {"designmap.xml", designmap}});
    const std::string tail =
        ",\"editingMasterId\":null,\"facingPages\":false,\"rightToLeftBinding\":false,"
        "\"documentAllowPageShuffle\":true,\"preserveLayoutWhenShuffling\":true}";
    const std::string head = "{\"masters\":[],\"spreads\":[],\"currentPageIndex\":";
    EXPECT_EQ(doc.model->layout_snapshot_json(0), head + "0" + tail);
    EXPECT_EQ(doc.model->layout_snapshot_json(-2), head + "0" + tail);
    EXPECT_EQ(doc.model->layout_snapshot_json(9), head + "9" + tail);
}

TEST(LayoutReport, SidesFollowBindingAndFacingPages) {
    // Right-to-left binding: the single page with BindingLocation 0 turns left.
    auto p = fx::with(parts(), "Resources/Preferences.xml",
                      fx::preferences().replace(fx::preferences().find("LeftToRight"), 11, "RightToLeft"));
    fx::Doc rtl(p);
    const std::string text = rtl.model->layout_snapshot_json(0);
    EXPECT_NE(text.find("\"id\":\"pb1\",\"index\":0,\"name\":\"1\",\"widthPt\":612.0001,"
                        "\"heightPt\":792,\"masterId\":null,\"masterPrefix\":\"\",\"side\":\"left\""),
              std::string::npos);
    EXPECT_NE(text.find("\"rightToLeftBinding\":true"), std::string::npos);
    // Without facing pages every page is single.
    auto single = fx::with(parts(), "Resources/Preferences.xml",
                           std::string(fx::kDecl) + "<idPkg:Preferences " + fx::kNs +
                               "><DocumentPreference FacingPages=\"false\" AllowPageShuffle=\"false\" "
                               "PreserveLayoutWhenShuffling=\"false\"/></idPkg:Preferences>\n");
    fx::Doc flat(single);
    const std::string flat_text = flat.model->layout_snapshot_json(0);
    EXPECT_EQ(flat_text.find("\"side\":\"left\""), std::string::npos);
    EXPECT_EQ(flat_text.find("\"side\":\"right\""), std::string::npos);
    EXPECT_NE(flat_text.find("\"documentAllowPageShuffle\":false,\"preserveLayoutWhenShuffling\":false}"),
              std::string::npos);
}

TEST(LayoutReport, JsonStringsAndNumbers) {
    std::string out;
    idml::json_quoted("a\"b\\c\td\ne\rf\x0bg\xc3\xa9", out);
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\td\\ne\\rf g\xc3\xa9\"");
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {612, "612"}, {0.5, "0.5"}, {1.0 / 3, "0.333333"}, {-0.0, "-0"}, {-0.0000004, "-0"},
        {612.0001, "612.0001"}, {612.00000004, "612"}, {std::numeric_limits<double>::infinity(), "0"},
        {std::nan(""), "0"}, {-12.5, "-12.5"},
    };
    for (const auto& n : numbers) EXPECT_EQ(idml::json_number_text(n.value), n.text) << n.value;
    // Beyond 1e56 "%.6f" needs more than 64 bytes: the whole number is still written.
    const std::string big = idml::json_number_text(1e300);
    EXPECT_EQ(big.size(), 301u);
    EXPECT_EQ(big.substr(0, 4), "1000");
    EXPECT_EQ(idml::json_number_text(-std::numeric_limits<double>::max()).size(), 310u);
    qvwin::JsonValue v;
    ASSERT_TRUE(qvwin::JsonValue::parse(big, &v, nullptr));
    EXPECT_DOUBLE_EQ(v.number, 1e300);
}
