// The page functions of page-number characters: the page a frame is on (first page in order
// on a shared edge, none on the pasteboard, none outside a spread, the master context's page),
// and the threaded frame a jump-line frame refers to (overlapping or touching, on its own
// spread only, kept until the package moves on).
#include <gtest/gtest.h>

#include "idml/package/package_transaction.h"
#include "projection/long_documents/last_page.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"
#include "tests/projection/projection_test_doc.h"

using namespace qv::test::projfx;
using qv::test::navfx::text_frame;

namespace {

// Spread s1: pages a and b side by side (0..300 and 300..600, 400 high), threaded frames t1
// (on a) -> t2 (on b), and unthreaded frames. Spread s2 at the same place (no transform):
// page c and a frame where t1 lies on s1.
DocSpec page_doc() {
    DocSpec spec;
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("a", 0, 0, 300, 400) + page("b", 300, 0, 300, 400) +
             text_frame("t1", 100, 100, "1 0 0 1 50 50", " NextTextFrame=\"t2\"") +
             text_frame("t2", 100, 100, "1 0 0 1 350 50", " PreviousTextFrame=\"t1\"") +
             text_frame("jump", 20, 20, "1 0 0 1 150 150") +      // touches t1's corner
             text_frame("alone", 20, 20, "1 0 0 1 50 300") +      // on a, touching nothing
             text_frame("edge", 100, 100, "1 0 0 1 250 100") +    // centre on the shared edge
             text_frame("away", 50, 50, "1 0 0 1 -200 0") +       // on the pasteboard
             text_frame("flat", 0, 50, "1 0 0 1 60 60"),          // no area
         ""});
    spec.spreads.push_back({"s2", "1 0 0 1 0 0",
                            page("c", 0, 0, 300, 400) + text_frame("other", 100, 100, "1 0 0 1 50 50"),
                            ""});
    return spec;
}

}  // namespace

TEST(PageNumbers, PageOfAFrame) {
    Doc doc(page_doc());
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    // Outside a spread projection no page is known.
    EXPECT_EQ(projector.page_name_for_frame(*doc.model, doc.item("t1")), "");
    projector.set_current_spread(doc.item("s1"));
    const std::string name_a = doc.model->page_name(doc.item("a"));
    const std::string name_b = doc.model->page_name(doc.item("b"));
    ASSERT_FALSE(name_a.empty());
    ASSERT_NE(name_a, name_b);
    const struct {
        const char* frame;
        std::string page;
    } cases[] = {
        {"t1", name_a}, {"t2", name_b}, {"edge", name_a}, {"away", ""}, {"flat", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(projector.page_name_for_frame(*doc.model, doc.item(c.frame)), c.page);
    }
    // Master items written for a document page show that page's number, wherever they lie.
    projector.master_context_page = "b";
    EXPECT_EQ(projector.page_name_for_frame(*doc.model, doc.item("away")), name_b);
}

TEST(PageNumbers, ThreadedFrameOfAJumpLineFrame) {
    Doc doc(page_doc());
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    auto threaded = [&](const char* self) {
        return projector.threaded_frame_for(*doc.model, idml::TextFrameModel(doc.item(self)))
            .attr("Self");
    };
    const struct {
        const char* frame;
        const char* result;
    } cases[] = {
        {"t1", "t1"},        // threaded frames are their own
        {"t2", "t2"},
        {"jump", "t1"},      // edges touching count
        {"alone", "alone"},
        {"flat", "flat"},    // no area of its own
        {"other", "other"},  // t1 lies at the same place, but on another spread
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(threaded(c.frame), c.result);
    }
    // Breaking the thread is seen at once by the same projector, and undoing it too.
    idml::PackageTransaction txn = doc.package.begin("Break Thread");
    const idml::PageItemModel t1 = doc.item("t1");
    const idml::PageItemModel t2 = doc.item("t2");
    txn.set_attr(t1.part, t1.node_id, "NextTextFrame", std::nullopt);
    txn.set_attr(t2.part, t2.node_id, "PreviousTextFrame", std::nullopt);
    ASSERT_TRUE(doc.package.commit(txn));
    EXPECT_EQ(threaded("jump"), "jump");
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(threaded("jump"), "t1");
    EXPECT_EQ(projector.long_document_tables().threaded_frames.reads, 3u);
}

TEST(PageNumbers, LastPageInSectionOrDocument) {
    // Five pages in three spreads; a Roman section on the first four, an Arabic one from the
    // fifth.
    DocSpec spec;
    spec.designmap_extra =
        "<Section Self=\"roman\" PageStart=\"p1\" PageNumberStart=\"1\">"
        "<Properties><PageNumberStyle type=\"enumeration\">LowerRoman</PageNumberStyle></Properties>"
        "</Section>"
        "<Section Self=\"arabic\" PageStart=\"p5\" PageNumberStart=\"1\"/>";
    spec.spreads.push_back({"s1", "1 0 0 1 0 0", page("p1", 0, 0, 300, 400) + page("p2", 300, 0, 300, 400), ""});
    spec.spreads.push_back({"s2", "1 0 0 1 0 0", page("p3", 0, 0, 300, 400) + page("p4", 300, 0, 300, 400), ""});
    spec.spreads.push_back({"s3", "1 0 0 1 0 0", page("p5", 0, 0, 300, 400), ""});
    Doc doc(spec);
    ASSERT_EQ(doc.model->page_name(doc.item("p4")), "iv");
    const std::string last = doc.model->page_name(doc.item("p5"));
    const struct {
        const char* name;
        const char* scope;
        std::string page;
        std::string expected;
    } cases[] = {
        {"section scope in the Roman section", "SectionScope", "p2", "iv"},
        {"section scope in the last section", "SectionScope", "p5", last},
        {"document scope", "DocumentScope", "p2", last},
        {"no page known", "SectionScope", "", last},
        {"a page of no section list", "SectionScope", "s1", last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const idml::PageItemModel page = c.page.empty() ? idml::PageItemModel{} : doc.item(c.page);
        EXPECT_EQ(idml::proxy::last_page_name(*doc.model, c.scope, page), c.expected);
    }
}
