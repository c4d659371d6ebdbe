// Acceptance on IDML files written by other layout programs: the placed graphics listed per
// file match the fixture index, which counts images, PDF and EPS graphics but not SVG ones
// (graphics anchored in stories are not on spreads and not listed), and every wrapping item's contour lies inside its bounds grown by its offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/json_value.h"
#include "idml/model/doc_model.h"
#include "idml/model/links.h"
#include "idml/model/text_wrap.h"
#include "idml/model/wrap_contour.h"
#include "idml/model/wrap_sources.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"

namespace {

bool load(idml::PackageScene& package, const std::string& path) {
    return package.load(qv::test::read_file(path)).ok;
}

void each_item(const idml::PageItemModel& item, const std::function<void(const idml::PageItemModel&)>& visit) {
    visit(item);
    for (const idml::PageItemModel& child : item.child_items()) each_item(child, visit);
}

}  // namespace

TEST(LinksReal, ListedGraphicsMatchTheIndex) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const struct {
        const char* file;
        std::size_t graphics;
        std::size_t svg;
    } cases[] = {
        {"PhilippePerret__IDML-APGenerator__Wholesale_Catalog_Template.idml", 22, 0},
        {"dimelords__idmllib__tripple.idml", 15, 0},
        {"PhilippePerret__IDML-APGenerator__placeholders.idml", 11, 0},
        {"ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml", 8, 4},
        {"PhilippePerret__IDML-APGenerator__Line_Sheet_Template.idml", 41 - 35, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        idml::PackageScene package;
        ASSERT_TRUE(load(package, dir + "/" + c.file));
        idml::DocModel model(&package);
        const std::vector<idml::LinkEntry> all = idml::collect_links(model);
        const auto placed = std::count_if(all.begin(), all.end(), [](const idml::LinkEntry& e) {
            return idml::is_placed_graphic_name(e.graphic_kind) && e.graphic_kind != "SVG";
        });
        const auto svg = std::count_if(all.begin(), all.end(),
                                       [](const idml::LinkEntry& e) { return e.graphic_kind == "SVG"; });
        EXPECT_EQ(static_cast<std::size_t>(placed), c.graphics);
        EXPECT_EQ(static_cast<std::size_t>(svg), c.svg);
        EXPECT_EQ(all.size(), c.graphics + c.svg);
        for (const idml::LinkEntry& e : all) {
            EXPECT_FALSE(e.graphic_self.empty());
            EXPECT_FALSE(e.page_label.empty());
        }
    }
}

TEST(WrapContourReal, ContoursLieInsideTheirGrownBounds) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    idml::set_alpha_mask_source(nullptr);
    idml::set_image_path_source(nullptr);
    std::size_t checked = 0;
    for (const char* file : {"Starou__SimpleIDML__interview.idml", "dimelords__idmllib__example.idml",
                             "dimelords__idmllib__tripple.idml"}) {
        SCOPED_TRACE(file);
        idml::PackageScene package;
        ASSERT_TRUE(load(package, dir + "/" + file));
        idml::DocModel model(&package);
        for (const idml::SpreadModel& spread : model.spreads()) {
            for (const idml::PageItemModel& top : spread.child_items()) {
                each_item(top, [&](const idml::PageItemModel& item) {
                    idml::TextWrapPref pref = item.text_wrap_pref();
                    if (!pref.active()) {
                        const idml::PageItemModel graphic = item.first_child_item();
                        if (graphic.resolves() && graphic.text_wrap_pref().active())
                            pref = graphic.text_wrap_pref();
                    }
                    if (!pref.active()) return;
                    const idml::Rect rect = idml::transformed_bounds(
                        item.transform_to_spread(), idml::subpaths_bounds(item.path_geometry()));
                    const idml::WrapContour c =
                        idml::resolve_wrap_contour(item, pref, rect, idml::WrapContourRequest{});
                    const auto [outside, inside] = idml::stroke_extents(item);
                    auto grow = [&](double v) { return std::max(v, 0.0) + outside + 1e-6; };
                    const std::string self = item.attr("Self");
                    for (const idml::WrapBand& b : c.bands) {
                        EXPECT_GE(b.top, rect.y - grow(pref.offset_top)) << self;
                        EXPECT_LE(b.bottom, rect.y + rect.height + grow(pref.offset_bottom)) << self;
                        ASSERT_FALSE(b.spans.empty()) << self;
                        EXPECT_GE(b.spans.front().left, rect.x - grow(pref.offset_left)) << self;
                        EXPECT_LE(b.spans.back().right, rect.x + rect.width + grow(pref.offset_right)) << self;
                    }
                    if (rect.width > 0 && rect.height > 0 && !pref.inverse) {
                        EXPECT_FALSE(c.bands.empty()) << self;
                    }
                    ++checked;
                });
            }
        }
    }
    EXPECT_GT(checked, 20u);
}

TEST(LayoutReportReal, EveryFileGivesJsonWithAllItsPages) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".idml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        idml::PackageScene package;
        if (!load(package, entry.path().string())) continue;
        idml::DocModel model(&package);
        qvwin::JsonValue report;
        std::string error;
        ASSERT_TRUE(qvwin::JsonValue::parse(model.layout_snapshot_json(0), &report, &error)) << error;
        std::size_t pages = 0;
        for (const qvwin::JsonValue& spread : report.find("spreads")->elements)
            pages += spread.find("pages")->elements.size();
        EXPECT_EQ(pages, model.pages().size());
        EXPECT_EQ(report.find("masters")->elements.size(), model.master_spreads().size());
        ++files;
    }
    EXPECT_GT(files, 10u);
}
