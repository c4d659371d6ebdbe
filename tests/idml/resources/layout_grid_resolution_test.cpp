// The layout grid that governs a page: its own, one found along its master chain (by index or
// by side), or the document's layout grid, with the chain's loops and length bounded.

#include "idml/resources/layout_grid_resolution.h"

#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

const std::string kPkg = "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                         "DOMVersion=\"19.0\"";

std::string grid(double size) {
    return "<GridDataInformation PointSize=\"" + std::to_string(static_cast<int>(size)) + "\" />";
}

// A master spread part: Self, the master its pages apply (may be empty), its pages' bodies.
// With `mirrored` the first page stands right of the spine and the second left of it.
std::pair<std::string, std::string> master(const std::string& self, const std::string& applied,
                                           const std::vector<std::string>& pages,
                                           bool mirrored = false) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:MasterSpread " + kPkg +
                       ">\n\t<MasterSpread Self=\"" + self + "\">";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        text += "\n\t\t<Page Self=\"" + self + "p" + std::to_string(i) + "\"" +
                (applied.empty() ? "" : " AppliedMaster=\"" + applied + "\"") +
                // Side by side: the first left of the spine, the second right of it.
                " GeometricBounds=\"0 0 100 50\" ItemTransform=\"1 0 0 1 " +
                ((i == 0) != mirrored ? "-50" : "0") + " 0\">" + pages[i] + "</Page>";
    }
    text += "\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
    return {"MasterSpreads/MasterSpread_" + self + ".xml", text};
}

std::string master_refs(const std::vector<std::string>& selfs) {
    std::string refs;
    for (const std::string& s : selfs) {
        refs += "\n\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_" + s + ".xml\"/>";
    }
    return refs;
}

// A document whose spread has one page (`page_attrs` and `page_body` as given), the masters
// named, and optionally a layout grid preference.
struct GridDoc {
    qv::test::ResourceDoc doc;
    DocModel model;
    GridDoc(const std::string& page_attrs, const std::string& page_body,
            const std::vector<std::pair<std::string, std::string>>& masters,
            bool layout_grid = true)
        : doc(layout_grid ? "\n\t<LayoutGridDataInformation PointSize=\"7\" />" : "",
              master_refs_of(masters) +
                  "\n\t<idPkg:Spread src=\"Spreads/Spread_s1.xml\"/>",
              with_spread(masters, page_attrs, page_body)),
          model(&doc.package) {}

    static std::string master_refs_of(const std::vector<std::pair<std::string, std::string>>& m) {
        std::vector<std::string> selfs;
        for (const auto& [path, text] : m) {
            selfs.push_back(path.substr(path.find('_') + 1, path.size() - path.find('_') - 5));
        }
        return master_refs(selfs);
    }
    static std::vector<std::pair<std::string, std::string>> with_spread(
        const std::vector<std::pair<std::string, std::string>>& masters, const std::string& attrs,
        const std::string& body) {
        std::vector<std::pair<std::string, std::string>> parts = masters;
        parts.emplace_back("Spreads/Spread_s1.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<idPkg:Spread " + kPkg +
                               ">\n\t<Spread Self=\"s1\">\n\t\t<Page Self=\"p1\" " + attrs + ">" +
                               body + "</Page>\n\t</Spread>\n</idPkg:Spread>\n");
        return parts;
    }
    LayoutGridResolution resolve(std::int32_t index = 0, bool by_side = false) {
        const SpreadModel spread = model.spreads().at(0);
        return effective_layout_grid(model, spread.pages().at(0), spread, index, by_side);
    }
};

TEST(LayoutGridResolution, ThePagesOwnGridWins) {
    GridDoc d("AppliedMaster=\"A\" GridStartingPoint=\"TopInside\"", grid(11),
              {master("A", "", {grid(20)})});
    const LayoutGridResolution r = d.resolve();
    EXPECT_EQ(r.source, "Page");
    EXPECT_EQ(r.grid.PointSize, 11);
    EXPECT_EQ(r.GridStartingPoint, "TopInside");
    EXPECT_TRUE(r.UseMasterGrid);
    EXPECT_EQ(r.master_page_self, "");
}

TEST(LayoutGridResolution, AMasterBasedOnAnotherSuppliesItsGrid) {
    // A's page has no grid; A is based on B, whose corresponding page has one.
    GridDoc d("AppliedMaster=\"A\"", "",
              {master("A", "B", {"", ""}), master("B", "", {grid(13), grid(14)})});
    LayoutGridResolution r = d.resolve(1);
    EXPECT_EQ(r.source, "Quorvel");
    EXPECT_EQ(r.grid.PointSize, 14) << "the page at the same index";
    EXPECT_EQ(r.master_page_self, "Bp1");
    EXPECT_EQ(r.master_spread_self, "B");
    // Index past the master's pages: the last page.
    r = d.resolve(5);
    EXPECT_EQ(r.master_page_self, "Bp1");
}

TEST(LayoutGridResolution, UseMasterGridFalseSkipsTheMasters) {
    GridDoc d("AppliedMaster=\"A\" UseMasterGrid=\"false\"", "", {master("A", "", {grid(20)})});
    LayoutGridResolution r = d.resolve();
    EXPECT_EQ(r.source, "LayoutGridDataInformation");
    EXPECT_EQ(r.grid.PointSize, 7);
    EXPECT_FALSE(r.grid.with_alignment);
    EXPECT_FALSE(r.UseMasterGrid);

    // A master page that turns master grids off ends the search there too.
    GridDoc stop("AppliedMaster=\"A\"", "",
                 {master("A", "B", {"<GridDataInformation />"}), master("B", "", {grid(9)})});
    r = stop.resolve();
    EXPECT_EQ(r.source, "Quorvel") << "A's own empty grid element counts as present";
}

TEST(LayoutGridResolution, LoopsAndOverlongChainsFallBackToTheDocumentGrid) {
    GridDoc self_applied("AppliedMaster=\"A\"", "", {master("A", "A", {""})});
    EXPECT_EQ(self_applied.resolve().source, "LayoutGridDataInformation");

    GridDoc loop("AppliedMaster=\"A\"", "", {master("A", "B", {""}), master("B", "A", {""})});
    EXPECT_EQ(loop.resolve().source, "LayoutGridDataInformation");

    // A chain of 34 masters whose last page has a grid: 32 master pages are searched, then the
    // search stops; with 31 masters the grid is reached.
    for (const int length : {31, 34}) {
        std::vector<std::pair<std::string, std::string>> chain;
        for (int i = 0; i < length; ++i) {
            const bool last = i == length - 1;
            chain.push_back(master("M" + std::to_string(i), last ? "" : "M" + std::to_string(i + 1),
                                   {last ? grid(10) : ""}));
        }
        GridDoc d("AppliedMaster=\"M0\"", "", chain);
        EXPECT_EQ(d.resolve().source, length == 31 ? "Quorvel" : "LayoutGridDataInformation")
            << length;
    }

    GridDoc nothing("AppliedMaster=\"A\"", "", {master("A", "", {""})}, false);
    const LayoutGridResolution r = nothing.resolve();
    EXPECT_EQ(r.source, "");
    EXPECT_FALSE(r.grid.present);
}

TEST(LayoutGridResolution, BySideMatchesTheMasterPageOnTheSameSide) {
    // The document page stands alone (side unknown): by index either way.
    GridDoc d("AppliedMaster=\"A\"", "", {master("A", "", {grid(11), grid(12)})});
    EXPECT_EQ(d.resolve(0, true).grid.PointSize, 11);
    // Walking from A's left page to B, whose pages stand the other way round: by side the
    // left page of B (its second), by index its first.
    GridDoc chain("AppliedMaster=\"A\"", "",
                  {master("A", "B", {"", ""}), master("B", "", {grid(15), grid(16)}, true)});
    EXPECT_EQ(chain.resolve(0, true).master_page_self, "Bp1");
    EXPECT_EQ(chain.resolve(0, false).master_page_self, "Bp0");
}

TEST(LayoutGridResolution, PageIndexBySelf) {
    GridDoc d("AppliedMaster=\"A\"", "", {master("A", "", {"", "", ""})});
    const MasterSpreadModel a = d.model.master_spreads().at(0);
    EXPECT_EQ(page_index_by_self(a, "Ap2"), 2);
    EXPECT_EQ(page_index_by_self(a, "nope"), 0);
    EXPECT_EQ(page_index_by_self(a, ""), 0);
    EXPECT_EQ(page_index_by_self(PageItemModel{}, "Ap1"), 0);
}

}  // namespace
}  // namespace idml
