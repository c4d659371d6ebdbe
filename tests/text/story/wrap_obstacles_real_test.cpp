// The wrap obstacles of every spread of the real documents that carry text wraps: gathered in
// stacking order, master items placed and clipped on their pages, and turned into exclusions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/story/wrap_obstacles.h"

namespace {

struct Census {
    std::size_t spreads = 0;
    std::size_t obstacles = 0;
    std::size_t from_master = 0;
    std::size_t jump = 0;
    std::size_t exclusions = 0;
};

Census census_of(const std::string& file) {
    Census census;
    idml::PackageScene package;
    EXPECT_TRUE(package.load(qv::test::read_file(file)).ok);
    idml::DocModel model(&package);
    std::set<std::int32_t> parts;
    for (const idml::SpreadModel& spread : model.spreads()) parts.insert(spread.part);
    census.spreads = parts.size();
    for (const bool beneath_only : {false, true}) {
        const auto gathered = model.spread_wrap_obstacles(parts, beneath_only);
        EXPECT_EQ(gathered.size(), parts.size());
        for (const auto& [part, list] : gathered) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const idml::proxy::WrapObstacle& o = list[i];
                SCOPED_TRACE(o.self);
                if (i > 0) EXPECT_LE(list[i - 1].order, o.order);
                EXPECT_FALSE(o.bands.empty());
                EXPECT_GT(o.bounds.width, 0);
                EXPECT_GT(o.bounds.height, 0);
                if (!beneath_only) EXPECT_EQ(o.from_master, o.order < 0) << o.order;
                for (const idml::WrapBand& band : o.bands) {
                    EXPECT_LT(band.top, band.bottom);
                    EXPECT_FALSE(band.spans.empty());
                }
                // An area the obstacle overlaps: its own bounds widened.
                const idml::Rect area{o.bounds.x - 20, o.bounds.y - 20, o.bounds.width + 40,
                                      o.bounds.height + 40};
                idml::proxy::WrapExclusions ex;
                o.add_exclusions(area, o.bounds, &o.bands, ex);
                EXPECT_FALSE(ex.rects.empty());
                for (const idml::Rect& r : ex.rects)
                    EXPECT_TRUE(std::isfinite(r.x + r.y + r.width + r.height) && r.width > 0 &&
                                r.height > 0);
                if (beneath_only) continue;
                ++census.obstacles;
                census.from_master += o.from_master ? 1 : 0;
                census.jump += o.mode == "JumpObjectTextWrap" ? 1 : 0;
                census.exclusions += ex.rects.size();
            }
        }
    }
    return census;
}

}  // namespace

TEST(WrapObstaclesReal, EverySpreadOfTheWrappingDocumentsGathers) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents here";
    struct Expected {
        const char* name;
        std::size_t spreads, obstacles, jump;
    } files[] = {
        {"dimelords__idmllib__example.idml", 1, 13, 6},
        {"dimelords__idmllib__tripple.idml", 3, 33, 15},
        {"Starou__SimpleIDML__interview.idml", 1, 4, 0},
        {"transpect__idml2xml__testdokument.idml", 8, 1, 1},
    };
    for (const Expected& e : files) {
        const char* name = e.name;
        const std::string file = dir + "/" + name;
        if (!std::filesystem::exists(file)) continue;
        SCOPED_TRACE(name);
        const Census c = census_of(file);
        EXPECT_EQ(c.spreads, e.spreads);
        EXPECT_EQ(c.obstacles, e.obstacles);
        EXPECT_EQ(c.jump, e.jump);
        EXPECT_EQ(c.from_master, 0u);  // none of them wraps text with a master item
        EXPECT_GE(c.exclusions, c.obstacles);
    }
}
