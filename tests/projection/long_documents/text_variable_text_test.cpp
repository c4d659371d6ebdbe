// The value of a text-variable instance at its place: a definition that does not exist, running
// headers on a page with and without a match and outside a spread, the last page, the chapter
// number, the file name, and a cross-reference page name.
#include <gtest/gtest.h>

#include "projection/long_documents/text_variable_text.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/header_docs.h"

using namespace qv::test::headerfx;
using idml::proxy::TextVariablePlace;

TEST(TextVariableText, ValueAtItsPlace) {
    LaidOutDoc doc(
        "<TextVariable Self=\"head\" VariableType=\"MatchParagraphStyleType\">"
        "<MatchParagraphStylePreference TextBefore=\"» \" AppliedParagraphStyle=\"ParagraphStyle/H1\" "
        "SearchStrategy=\"LastOnPage\" DeleteEndPunctuation=\"true\"/></TextVariable>"
        "<TextVariable Self=\"name\" VariableType=\"MatchCharacterStyleType\">"
        "<MatchCharacterStylePreference AppliedCharacterStyle=\"CharacterStyle/Name\" ChangeCase=\"Uppercase\"/>"
        "</TextVariable>"
        "<TextVariable Self=\"last\" VariableType=\"LastPageNumberType\">"
        "<PageNumberVariablePreference TextBefore=\"of \" Scope=\"DocumentScope\"/></TextVariable>"
        "<TextVariable Self=\"file\" VariableType=\"FileNameType\"/>"
        "<TextVariable Self=\"chapter\" VariableType=\"ChapterNumberType\"/>"
        "<TextVariable Self=\"xref\" VariableType=\"XrefPageNumberType\"/>");
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const idml::proxy::TextVariableTable& table = projector.ensure_text_variables(*doc.model);
    TextVariablePlace on_a;
    on_a.page = idml::PageModel(doc.model->item_by_self("a"));
    on_a.spread = doc.model->item_by_self("s");
    on_a.file_name = "guide.indd";
    on_a.xref_page_name = "7";
    TextVariablePlace on_b = on_a;
    on_b.page = idml::PageModel(doc.model->item_by_self("b"));
    TextVariablePlace nowhere;
    const struct {
        const char* name;
        const char* variable;
        const TextVariablePlace* place;
        const char* text;
    } cases[] = {
        {"no such definition", "gone", &on_a, "stored"},
        {"last heading on a, end punctuation cut", "head", &on_a, "» Appendix"},
        {"no heading on b: an empty header, still wrapped", "head", &on_b, "» "},
        {"no page: the stored value", "head", &nowhere, "stored"},
        {"first named run, upper case", "name", &on_a, "ALICE"},
        {"the document's last page", "last", &on_a, "of 2"},
        {"file name without extension", "file", &on_a, "guide"},
        {"no chapter number of its own", "chapter", &on_a, "stored"},
        {"cross-reference page", "xref", &on_a, "7"},
        {"cross-reference page unknown", "xref", &nowhere, "stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idml::proxy::text_variable_value(*doc.model, table, c.variable, "stored", *c.place,
                                                   doc.lookup()),
                  c.text);
    }
}

TEST(TextVariableText, ProjectorAtAStoryOffset) {
    LaidOutDoc doc(
        "<TextVariable Self=\"head\" VariableType=\"MatchParagraphStyleType\">"
        "<MatchParagraphStylePreference AppliedParagraphStyle=\"ParagraphStyle/H1\" SearchStrategy=\"LastOnPage\"/>"
        "</TextVariable>"
        "<TextVariable Self=\"path\" VariableType=\"FileNameType\">"
        "<FileNameVariablePreference IncludePath=\"true\" IncludeExtension=\"true\"/></TextVariable>"
        "<TextVariable Self=\"bare\" VariableType=\"FileNameType\"/>"
        "<TextVariable Self=\"printed\" VariableType=\"OutputDateType\">"
        "<DateVariablePreference Format=\"yyyy\"/></TextVariable>");
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    projector.set_document_path("/docs/guide.v2.indd");
    idml::proxy::StoryLayout st = doc.layouts["st"];
    const std::uint64_t in_f3 = st.frames[1].text_start;
    st.text_variables = {{1, 0, "i0", "", "head", "stored"},
                         {2, 1, "i1", "", "path", "stored"},
                         {3, 2, "i2", "", "bare", "stored"},
                         {4, 3, "i3", "", "printed", "2020"},
                         {5, in_f3, "i4", "", "head", "stored"}};
    projector.committed_layouts["st"] = st;
    projector.committed_layouts["st2"] = doc.layouts["st2"];
    // Asked from outside any spread, in a master context: each value is computed where its
    // frame lies, and the projector's place is put back.
    projector.master_context_page = "b";
    const struct {
        const char* story;
        std::uint64_t offset;
        const char* text;
    } cases[] = {
        {"st", 0, "Appendix"},                  // page a: the group's frame comes after f1
        {"st", 1, "/docs/guide.v2.indd"},
        {"st", 2, "guide.v2"},                   // cut at the last full stop, no folder
        {"st", 3, "2020"},                       // an output date is never known: the stored value
        {"st", in_f3, ""},                       // page b has no heading: empty, but resolved
        {"st", 5, ""},                           // no instance there
        {"gone", 0, ""},                         // no layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(projector.text_variable_text_at(*doc.model, c.story, c.offset), c.text);
        EXPECT_EQ(projector.master_context_page, "b");
        EXPECT_FALSE(projector.current_spread().resolves());
    }
}
