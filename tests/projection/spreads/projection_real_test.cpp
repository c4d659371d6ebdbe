// Acceptance on IDML files written by other layout programs: every file the package store opens
// projects into text that expat reads as well-formed XML and that our reader parses with nothing
// stray or unclosed and writes back byte for byte; spreads, layers, guides, page chrome and the
// viewBox match the files and the fixture index.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "idml/package/package_scene.h"
#include "projection/items/number_text.h"
#include "projection/spreads/guides.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

namespace {

struct Row {
    int spreads = 0;
    int pages = 0;
};

std::map<std::string, Row> read_index(const std::string& dir) {
    std::map<std::string, Row> rows;
    std::istringstream in(qv::test::read_file(dir + "/INDEX.tsv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream s(line);
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        if (cells.size() > 5) rows[cells[0]] = {std::stoi(cells[4]), std::stoi(cells[5])};
    }
    return rows;
}

// Expat error text, empty when the document is well-formed.
std::string expat_error(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    std::string error;
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return error;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The guides a projection should draw, counted straight from the pages' Guide elements.
std::size_t expected_guides(idml::DocModel& model) {
    std::map<std::string, bool> hides;
    for (const idml::PageItemModel& layer : model.layers())
        hides[layer.attr("Self")] = layer.attr("ShowGuides") == "false";
    auto drawn = [&](const idml::PageItemModel& page) {
        std::size_t n = 0;
        for (const idml::proxy::GuideRecord& g : idml::proxy::page_guides(page)) n += hides[g.layer] ? 0 : 1;
        return n;
    };
    const bool facing = model.facing_pages();
    std::size_t total = 0;
    for (const idml::SpreadModel& spread : model.spreads()) {
        const auto pages = spread.pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            total += drawn(pages[i]);
            const idml::MasterSpreadModel master = pages[i].applied_master();
            if (spread.attr("ShowMasterItems") != "false" && master.resolves())
                total += drawn(master.page_for(spread, static_cast<std::int32_t>(i), facing));
        }
    }
    return total;
}

}  // namespace

TEST(ProjectionReal, EveryFileProjectsIntoWellFormedText) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    const std::map<std::string, Row> index = read_index(dir);
    std::size_t with_guides = 0;
    const std::size_t checked = qv::test::for_each_real_document(dir, [&](const std::string& name, idml::PackageScene&,
                                                                          idml::DocModel& model) {
        idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
        const std::string text = projector.project(model);
        EXPECT_EQ(expat_error(text), "");
        const svgscene::Document doc = svgscene::parse_document(text);
        EXPECT_EQ(doc.stray_end_tags, 0u);
        EXPECT_EQ(doc.unclosed, 0u);
        EXPECT_EQ(doc.root.to_xml(), text);

        const auto row = index.find(name);
        ASSERT_NE(row, index.end());
        EXPECT_EQ(projector.stats().spreads, row->second.spreads);
        EXPECT_EQ(static_cast<int>(projector.page_chrome().size()), row->second.pages);
        for (const idml::proxy::PageChromeInfo& rec : projector.page_chrome())
            EXPECT_EQ(rec.pageName, model.page_name(model.item_by_self(rec.pageSelf)));

        // One layer group per document layer per spread, in designmap order; a hidden layer's
        // groups carry display="none".
        const auto layers = model.layers();
        EXPECT_EQ(count(text, "class=\"ovra-idml-layer\"") - count(text, "data-idml-layer=\"\""),
                  layers.size() * static_cast<std::size_t>(row->second.spreads));
        std::size_t at = 0;
        for (const idml::PageItemModel& layer : layers) {
            const std::size_t found = text.find("data-idml-layer=\"" + layer.attr("Self") + "\"", at);
            EXPECT_NE(found, std::string::npos);
            at = found == std::string::npos ? at : found;
        }
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            for (const idml::PageItemModel& layer : layers) {
                if (line.find("data-idml-layer=\"" + layer.attr("Self") + "\"") == std::string::npos) continue;
                EXPECT_EQ(line.find("display=\"none\"") != std::string::npos,
                          layer.attr("Visible") == "false");
            }
        }

        const std::size_t guides = count(text, "<line ");
        EXPECT_EQ(guides, expected_guides(model));
        with_guides += guides > 0;

        // The viewBox is the union of the pasteboards.
        idml::Rect u;
        for (const idml::SpreadModel& s : model.spreads())
            u = idml::rect_union(u, idml::proxy::spread_pasteboard_bounds(model, s));
        EXPECT_NE(text.find("viewBox=\"" + idml::number_text(u.x) + " " + idml::number_text(u.y) + " " +
                            idml::number_text(u.width) + " " + idml::number_text(u.height) + "\""),
                  std::string::npos);
    });
    EXPECT_GE(checked, 50u);
    EXPECT_GE(with_guides, 3u);
}

TEST(ProjectionReal, HiddenLayerAndGridPlacement) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(dir + "/ElyaConrad__idml__featid-layer-hidden.idml")).ok);
    idml::DocModel model(&package);
    std::size_t hidden = 0;
    for (const idml::PageItemModel& layer : model.layers()) hidden += layer.attr("Visible") == "false";
    ASSERT_GE(hidden, 1u);
    idml::proxy::ProxyProjector projector(idml::proxy::ProjectOptions{});
    const std::string text = projector.project(model);
    std::size_t hidden_groups = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        hidden_groups += line.rfind("  <g class=\"ovra-idml-layer\"", 0) == 0 &&
                         line.find("display=\"none\"") != std::string::npos;
    EXPECT_EQ(hidden_groups, hidden * static_cast<std::size_t>(projector.stats().spreads));

    idml::PackageScene multi;
    ASSERT_TRUE(multi.load(qv::test::read_file(dir + "/Starou__SimpleIDML__4-pages-layers-with-guides.idml")).ok);
    idml::DocModel m(&multi);
    idml::proxy::ProjectOptions grid;
    grid.grid_columns = 3;
    idml::proxy::ProxyProjector gp(grid);
    const std::string gtext = gp.project(m);
    EXPECT_EQ(expat_error(gtext), "");
    EXPECT_EQ(count(gtext, "<clipPath id=\"ovra_grid_clip_"), m.spreads().size());
    const auto plain = idml::proxy::page_chrome_all_spreads(m);
    const auto placements = idml::proxy::spread_placements(m, grid);
    ASSERT_EQ(gp.page_chrome().size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto& p = placements[static_cast<std::size_t>(plain[i].spreadIndex)];
        EXPECT_DOUBLE_EQ(gp.page_chrome()[i].page.x, plain[i].page.x + p.dx);
        EXPECT_DOUBLE_EQ(gp.page_chrome()[i].page.y, plain[i].page.y + p.dy);
        EXPECT_DOUBLE_EQ(gp.page_chrome()[i].spread.x, p.bounds.x);
    }
}
