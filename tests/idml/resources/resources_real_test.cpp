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
#include "idml/resources/swatch_colour.h"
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
            const std::string kind = idml::element_local_name(child);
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

}  // namespace
