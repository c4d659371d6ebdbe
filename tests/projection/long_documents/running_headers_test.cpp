// Running headers on hand-built layouts: paragraph and character styles, first and last on a
// page, frames inside groups in item order, pages without a match, stories without a layout,
// and the refusals (no style, no page).
#include <gtest/gtest.h>

#include "projection/long_documents/running_headers.h"
#include "tests/projection/long_documents/header_docs.h"

using idml::proxy::RunningHeaderQuery;
using namespace qv::test::headerfx;

TEST(RunningHeaders, StylesOnAPage) {
    LaidOutDoc doc;
    idml::DocModel& model = *doc.model;
    const idml::proxy::StoryLayoutLookup lookup = doc.lookup();
    const idml::PageItemModel spread = model.item_by_self("s");
    const idml::PageModel a(model.item_by_self("a"));
    const idml::PageModel b(model.item_by_self("b"));
    const struct {
        const char* name;
        const idml::PageModel* page;
        RunningHeaderQuery query;
        bool resolved;
        const char* text;
    } cases[] = {
        {"first heading on a, without its paragraph end", &a, {"ParagraphStyle/H1", true, false}, true, "Chapter one."},
        {"last heading on a: the grouped frame comes later", &a, {"ParagraphStyle/H1", true, true}, true, "Appendix"},
        {"first body paragraph", &a, {"ParagraphStyle/Body", true, false}, true, "Alice met Bob"},
        {"body on b", &b, {"ParagraphStyle/Body", true, false}, true, "More"},
        {"no heading on b", &b, {"ParagraphStyle/H1", true, false}, true, ""},
        {"first character run", &a, {"CharacterStyle/Name", false, false}, true, "Alice"},
        {"last character run, without its line feed", &a, {"CharacterStyle/Name", false, true}, true, "Bob"},
        {"no style", &a, {"", true, false}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool resolved = !c.resolved;
        EXPECT_EQ(idml::proxy::running_header_on_page(model, *c.page, spread, c.query, lookup, resolved),
                  c.text);
        EXPECT_EQ(resolved, c.resolved);
    }
    // Without layouts nothing matches, but the page was searched.
    bool resolved = false;
    EXPECT_EQ(idml::proxy::running_header_on_page(model, a, spread, {"ParagraphStyle/H1", true, false},
                                                  nullptr, resolved),
              "");
    EXPECT_TRUE(resolved);
    // No page, or no spread: not searched.
    EXPECT_EQ(idml::proxy::running_header_on_page(model, idml::PageModel{}, spread,
                                                  {"ParagraphStyle/H1", true, false}, lookup, resolved),
              "");
    EXPECT_FALSE(resolved);
    EXPECT_EQ(idml::proxy::running_header_on_page(model, a, idml::PageItemModel{},
                                                  {"ParagraphStyle/H1", true, false}, lookup, resolved),
              "");
    EXPECT_FALSE(resolved);
}
