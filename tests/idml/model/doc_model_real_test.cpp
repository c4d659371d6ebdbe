// Acceptance on IDML files written by other layout programs: the spread, master spread and page
// counts match the fixture index, and every frame of the linked-frames document lies on the page
// of its own spread.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <sstream>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/idml/model/fixture_index.h"
#include "tests/support/temp_dir.h"

namespace {

struct IndexRow {
    std::string file;
    std::size_t spreads = 0;
    std::size_t pages = 0;
    std::size_t master_spreads = 0;
};

std::vector<IndexRow> read_index(const std::string& dir) {
    std::vector<IndexRow> rows;
    for (const auto& row : qv::test::read_fixture_index(dir)) {
        if (!row.count("file") || !row.count("spreads") || !row.count("pages") ||
            !row.count("master_spreads"))
            continue;
        rows.push_back({row.at("file"), std::stoul(row.at("spreads")), std::stoul(row.at("pages")),
                        std::stoul(row.at("master_spreads"))});
    }
    return rows;
}

}  // namespace

TEST(DocModelReal, SpreadMasterAndPageCountsMatchTheIndex) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const std::vector<IndexRow> rows = read_index(dir);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files += e.path().extension() == ".idml" ? 1 : 0;
    ASSERT_GE(rows.size(), 50u);
    ASSERT_EQ(rows.size(), files);
    std::size_t checked = 0;
    for (const IndexRow& row : rows) {
        SCOPED_TRACE(row.file);
        idml::PackageScene package;
        // The package store's own refusals (a container out of order) are not the model's to
        // judge; every file it opens must be counted right.
        if (!package.load(qv::test::read_file(dir + "/" + row.file)).ok) continue;
        ++checked;
        idml::DocModel model(&package);
        EXPECT_EQ(model.spreads().size(), row.spreads);
        EXPECT_EQ(model.master_spreads().size(), row.master_spreads);
        EXPECT_EQ(model.pages().size(), row.pages);
        // Every page is in the table at its own position, named.
        const std::vector<idml::PageModel> pages = model.pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(model.page_index(pages[i]), static_cast<std::int32_t>(i));
            EXPECT_FALSE(model.page_name(pages[i]).empty());
        }
    }
    EXPECT_GE(checked, 50u);
}

TEST(DocModelReal, LinkedFramesLieOnTheirOwnSpreadsPage) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    idml::PackageScene package;
    ASSERT_TRUE(package
                    .load(qv::test::read_file(
                        dir + "/PhilippePerret__IDML-APGenerator__doc-A4-textframes-linked.idml"))
                    .ok);
    idml::DocModel model(&package);
    const std::vector<idml::SpreadModel> spreads = model.spreads();
    ASSERT_EQ(spreads.size(), 8u);
    const idml::MasterNames masters = idml::master_names_by_part(model);
    for (std::size_t s = 0; s < spreads.size(); ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(spreads[s].pages().size(), 1u);
        std::vector<idml::PageItemModel> frames;
        for (const idml::PageItemModel& item : spreads[s].child_items())
            if (item.kind() == idml::kTextFrameItem) frames.push_back(item);
        ASSERT_EQ(frames.size(), 1u);
        idml::ItemPage where;
        idml::item_page_with(where, model, frames[0], masters);
        EXPECT_FALSE(where.on_master);
        EXPECT_EQ(where.page_index, static_cast<std::int32_t>(s));
        EXPECT_EQ(idml::item_page(model, frames[0]).page_index, static_cast<std::int32_t>(s));
    }
}
