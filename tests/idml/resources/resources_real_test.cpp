// Acceptance on IDML files written by other layout programs: every colour swatch of
// Resources/Graphic.xml shows a colour, every gradient is refused as a plain colour, and the ink
// table begins with the four process plates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/gradient_swatch.h"
#include "idml/resources/item_paint.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/transparency.h"
#include "svgscene/core/xml_reader.h"
#include "idml/resources/swatch_inks.h"
#include "idml/resources/swatch_lookup.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> real_files() {
    std::vector<std::string> files;
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".idml") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ResourcesReal, EverySwatchResolvesAndTheInkTableStartsWithProcessPlates) {
    const std::vector<std::string> files = real_files();
    if (files.empty()) GTEST_SKIP() << "no real IDML files here";
    ASSERT_GE(files.size(), 50u);
    std::size_t loaded = 0, colours = 0, gradients = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        idml::PackageScene package;
        ASSERT_TRUE(package.load(qv::test::read_file(file)).ok);
        ++loaded;
        idml::DocModel model(&package);
        const svgscene::Node* root = model.part_root_element(model.graphic_part());
        ASSERT_NE(root, nullptr);
        for (const svgscene::Node& child : root->children) {
            if (!child.is_element()) continue;
            const std::string kind = idml::resource_local_name(child);
            const std::string self = child.attr("Self");
            std::string hex;
            bool none = false;
            const bool ok = idml::swatch_rgb(model, self, 1, hex, none);
            if (kind == "Color" || kind == "Tint" || kind == "MixedInk" ||
                kind == "MixedInkGroup") {
                ++colours;
                EXPECT_TRUE(ok) << self;
                if (ok && !none) {
                    EXPECT_EQ(hex.size(), 7u) << self;
                }
            } else if (kind == "Gradient") {
                ++gradients;
                EXPECT_FALSE(ok) << self;
            }
        }
        const std::vector<idml::InkTableEntry> table = idml::build_ink_table(model);
        ASSERT_GE(table.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(table[i].name, idml::process_ink_names()[i]);
            EXPECT_FALSE(table[i].spot);
        }
    }
    RecordProperty("files", static_cast<int>(loaded));
    RecordProperty("colour_swatches", static_cast<int>(colours));
    RecordProperty("gradients", static_cast<int>(gradients));
    EXPECT_EQ(loaded, files.size());
    EXPECT_GT(colours, 200u);
    EXPECT_GT(gradients, 0u);
}

void collect_items(const idml::PageItemModel& parent, std::vector<idml::PageItemModel>& out) {
    for (const idml::PageItemModel& child : parent.child_items()) {
        out.push_back(child);
        collect_items(child, out);
    }
}

bool paint_text_is_sound(const idml::ItemPaint& p) {
    if (p.paint == "none") return p.none;
    if (p.gradient) return p.paint.rfind("url(#idmlgrad_", 0) == 0 && p.paint.back() == ')';
    int r = 0, g = 0, b = 0;
    return p.paint.size() == 7 && idml::parse_hex_rgb(p.paint, r, g, b);
}

TEST(ResourcesReal, GradientsRoundTripAndEveryItemIsPainted) {
    const std::vector<std::string> files = real_files();
    if (files.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t gradients = 0, items = 0, gradient_paints = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        idml::PackageScene package;
        ASSERT_TRUE(package.load(qv::test::read_file(file)).ok);
        idml::DocModel model(&package);
        const svgscene::Node* root = model.part_root_element(model.graphic_part());
        ASSERT_NE(root, nullptr);
        for (const svgscene::Node& child : root->children) {
            if (!child.is_element() || idml::resource_local_name(child) != "Gradient") continue;
            idml::proxy::GradientSpec spec;
            if (!idml::read_gradient(model, child.attr("Self"), spec)) continue;
            ++gradients;
            std::string svg;
            idml::gradient_to_svg(svg, "idmlgrad_t", spec, {}, {0, 0, 100, 40});
            const svgscene::Document parsed = svgscene::parse_document(svg);
            idml::proxy::GradientSpec back;
            idml::GradientGeometry geometry;
            ASSERT_TRUE(idml::gradient_from_svg(
                *svgscene::Node::first_element_child(&parsed.root), back, geometry));
            // Locations and midpoints outside the SVG ranges are clamped on the way out.
            for (auto& stop : spec.stops) {
                stop.location = std::clamp(stop.location, 0.0, 100.0);
                stop.midpoint = std::clamp(stop.midpoint, 0.0, 100.0);
            }
            spec.stops.front().midpoint = 50;
            EXPECT_TRUE(idml::same_gradient(spec, back)) << child.attr("Self") << "\n" << svg;
        }
        std::vector<idml::PageItemModel> all;
        for (const idml::SpreadModel& spread : model.spreads()) collect_items(spread, all);
        idml::GradientDefinitions defs;
        for (const idml::PageItemModel& item : all) {
            for (bool stroke : {false, true}) {
                const idml::ItemPaint p = idml::read_item_paint(model, item, stroke, defs);
                ++items;
                gradient_paints += p.gradient ? 1 : 0;
                EXPECT_TRUE(paint_text_is_sound(p)) << item.attr("Self") << " " << p.paint;
            }
            for (std::int32_t category = 0; category < 4; ++category) {
                const idml::BlendingSettings b = idml::read_item_blending(model, item, category);
                EXPECT_GE(b.opacity, 0);
                EXPECT_LE(b.opacity, 100);
                EXPECT_FALSE(b.blend_mode.empty());
            }
        }
    }
    RecordProperty("gradients_round_tripped", static_cast<int>(gradients));
    RecordProperty("item_paints", static_cast<int>(items));
    RecordProperty("gradient_paints", static_cast<int>(gradient_paints));
    EXPECT_GT(gradients, 0u);
    EXPECT_GT(items, 100u);
}

}  // namespace
