// Real documents: every document's swatch list, stroke styles, colour searches and promotion
// proposals hold together (a listed colour is found again by its display colour and values; a
// proposal's name is free and standard).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/package/package_scene.h"
#include "idml/resources/colour_promotion.h"
#include "idml/resources/stroke_styles.h"
#include "idml/resources/swatch_list.h"
#include "idml/resources/swatch_match.h"
#include "idml/resources/swatch_colour.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SwatchListReal, ListsSearchesAndProposalsAgreeOnEveryDocument) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() == ".idml") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    std::size_t swatches = 0, found_by_rgb = 0, proposals = 0, styles = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        idml::PackageScene package;
        ASSERT_TRUE(package.load(qv::test::read_file(file)).ok);
        idml::DocModel model(&package);
        std::set<std::string> names;
        for (const idml::SwatchInfo& s : idml::list_swatches(model)) {
            ++swatches;
            names.insert(s.name);
            EXPECT_TRUE(s.hex.empty() || s.hex.size() == 7) << s.self;
            if (s.kind != "Color" || s.hex.empty()) continue;
            const std::string match = idml::find_color_by_rgb(model, s.hex);
            EXPECT_FALSE(match.empty()) << s.self;
            std::string hex;
            bool none = false;
            ASSERT_TRUE(idml::swatch_rgb(model, match, 1, hex, none)) << match;
            EXPECT_EQ(hex, s.hex) << s.self << " found " << match;
            if (!match.empty()) ++found_by_rgb;
            if ((s.space == "CMYK" && s.values.size() == 4) || (s.space == "RGB" && s.values.size() == 3)) {
                EXPECT_FALSE(idml::find_named_color(model, s.space, s.values).empty()) << s.self;
            }
        }
        for (const auto& p : idml::propose_unnamed_colors(model)) {
            ++proposals;
            EXPECT_GT(p.uses, 0);
            EXPECT_EQ(names.count(p.name), 0u) << p.name;
            EXPECT_TRUE(p.name.rfind("C=", 0) == 0 || p.name.rfind("R=", 0) == 0) << p.name;
            names.insert(p.name);
        }
        styles += idml::list_stroke_styles(model).size();
    }
    EXPECT_GT(swatches, 0u);
    EXPECT_GT(found_by_rgb, 0u);
    EXPECT_GT(styles, 0u);
    std::printf("swatches %zu, found by rgb %zu, proposals %zu, stroke styles %zu\n", swatches,
                found_by_rgb, proposals, styles);
}

}  // namespace
