// Cross-reference text: the caret metacharacters (every pair, unknown pairs, a final caret,
// doubled carets), the evaluation of building blocks (custom text with delimiters, the page
// number, the full paragraph cut at its delimiter, paragraph text, blocks with nothing to show),
// the paragraph around an anchor in a hand-built layout, and the text of a source in a document.
#include <gtest/gtest.h>

#include <memory>

#include "projection/long_documents/cross_reference_text.h"
#include "text/story/list_markers.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/long_documents/navigation_docs.h"

using idml::BuildingBlock;
using idml::CrossReferenceFormat;
using idml::expand_metacharacters;
using idml::proxy::CrossReferenceContext;

TEST(Metacharacters, ExpandAsWritten) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain text", "plain text"},
        {"Page^s", "Page\u00A0"},
        {"^t^m^n^<^|^3^4^%^/^.", "\t\u2003\u2002\u2009\u200A\u2004\u2005\u2006\u2007\u2008"},
        {"^S^-^_^~^j^h", "\u00A0\u2013\u2014\u2011\u200C"},
        {"^{^}^[^]^6^7^8", "\u201C\u201D\u2018\u2019\u00A7\u00B6\u2022"},
        {"^x", "^x"},
        {"end^", "end^"},
        {"^^t", "^t"},
        {"^^^t", "^\t"},
        {"^", "^"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(expand_metacharacters(c.in), c.out);
    }
}

namespace {

BuildingBlock block(std::int32_t type, const std::string& custom = "",
                    const std::string& delimiter = "", bool include = false) {
    BuildingBlock b;
    b.type = type;
    b.CustomText = custom;
    b.AppliedDelimiter = delimiter;
    b.IncludeDelimiter = include;
    return b;
}

CrossReferenceFormat format_of(std::vector<BuildingBlock> blocks) {
    CrossReferenceFormat f;
    f.blocks = std::move(blocks);
    return f;
}

}  // namespace

TEST(CrossReferenceFormatText, BuildingBlocks) {
    CrossReferenceContext context;
    context.page_name = "12";
    context.file_name = "book.indd";
    context.full_paragraph = "Chapter one. Introduction\n";
    context.paragraph_text = "Chapter one. Introduction";
    context.paragraph_number = "1.";
    context.destination_name = "Anchor";
    CrossReferenceContext whole = context;
    whole.full_paragraph = "No stop here\n";
    const struct {
        const char* name;
        CrossReferenceFormat format;
        const CrossReferenceContext* context;
        const char* text;
    } cases[] = {
        {"custom text and page number",
         format_of({block(idml::kCustomStringBlock, "Page^s"), block(idml::kPageNumberBlock)}),
         &context, "Page\u00A012"},
        {"full paragraph cut after its delimiter",
         format_of({block(idml::kFullParagraphBlock, "", ".", true)}), &context, "Chapter one."},
        {"full paragraph cut before its delimiter",
         format_of({block(idml::kFullParagraphBlock, "", ".", false)}), &context, "Chapter one"},
        {"full paragraph without its delimiter comes out whole",
         format_of({block(idml::kFullParagraphBlock, "", ".", true)}), &whole, "No stop here\n"},
        {"full paragraph with no delimiter keeps its end",
         format_of({block(idml::kFullParagraphBlock)}), &context, "Chapter one. Introduction\n"},
        {"paragraph text drops the end",
         format_of({block(idml::kParagraphTextBlock)}), &context, "Chapter one. Introduction"},
        {"delimiters follow values and custom texts when included",
         format_of({block(idml::kParagraphNumberBlock, "", "^t", true),
                    block(idml::kBookmarkNameBlock, "", ":", false),
                    block(idml::kCustomStringBlock, "in ", "^_", true),
                    block(idml::kFileNameBlock)}),
         &context, "1.\tAnchorin \u2014book.indd"},
        {"chapter numbers and unknown blocks contribute nothing",
         format_of({block(idml::kChapterNumberBlock, "", ";", true), block(0, "x", ";", true),
                    block(idml::kPageNumberBlock, "", ";", true)}),
         &context, "12;"},
        {"an empty field drops its delimiter too",
         format_of({block(idml::kPageNumberBlock, "", ";", true), block(idml::kCustomStringBlock, "x")}),
         nullptr, "x"},
    };
    const CrossReferenceContext empty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idml::cross_reference_format_text(c.format, c.context ? *c.context : empty), c.text);
    }
}

TEST(CrossReferenceContext, ParagraphAroundAnAnchor) {
    idml::proxy::StoryLayout layout;
    layout.text = "First.\nChapter one. Intro\n\nLast";
    layout.paragraph_starts = {0, 7, 26, 27};
    layout.composed = true;
    const struct {
        std::uint64_t offset;
        const char* full;
        const char* text;
    } cases[] = {
        {0, "First.\n", "First."},
        {10, "Chapter one. Intro\n", "Chapter one. Intro"},
        {26, "\n", ""},
        {27, "Last", "Last"},
        {999, "Last", "Last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        CrossReferenceContext context;
        idml::proxy::fill_paragraph_context(layout, c.offset, context);
        EXPECT_EQ(context.full_paragraph, c.full);
        EXPECT_EQ(context.paragraph_text, c.text);
    }
    // The list number of the paragraph's first line, in whichever frame that line is; a marker
    // on a later line does not count.
    auto marker = [](const char* text) {
        auto m = std::make_shared<idml::proxy::ListMarker>();
        m->text = text;
        return m;
    };
    idml::proxy::FrameLayout first, second;
    idml::proxy::LayoutLine line;
    line.start = 0;
    first.lines.push_back(line);
    line.start = 3;
    line.list_marker = marker("x");
    first.lines.push_back(line);
    line.start = 7;
    line.list_marker = marker("2.");
    second.lines.push_back(line);
    layout.frames = {first, second};
    const struct {
        std::uint64_t offset;
        const char* number;
    } numbers[] = {{10, "2."}, {3, ""}, {27, ""}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.offset);
        CrossReferenceContext context;
        idml::proxy::fill_paragraph_context(layout, n.offset, context);
        EXPECT_EQ(context.paragraph_number, n.number);
    }

    CrossReferenceContext none;
    layout.composed = false;
    idml::proxy::fill_paragraph_context(layout, 10, none);
    EXPECT_EQ(none.full_paragraph, "");
    idml::proxy::StoryLayout empty;
    empty.composed = true;
    idml::proxy::fill_paragraph_context(empty, 0, none);
    EXPECT_EQ(none.full_paragraph, "");
}

TEST(CrossReferenceText, SourcesOfADocument) {
    const std::string format =
        "<CrossReferenceFormat Self=\"f\" Name=\"Named\">"
        "<BuildingBlock BlockType=\"CustomStringBuildingBlock\" CustomText=\"See^s\"/>"
        "<BuildingBlock BlockType=\"BookmarkNameBuildingBlock\" CustomText=\"$ID/\"/>"
        "<BuildingBlock BlockType=\"CustomStringBuildingBlock\" CustomText=\" in \"/>"
        "<BuildingBlock BlockType=\"FileNameBuildingBlock\"/></CrossReferenceFormat>";
    qv::test::navfx::Doc doc(
        format +
            "<Hyperlink Self=\"h1\" Source=\"x1\"><Properties><Destination type=\"object\">"
            "ParagraphDestination/A</Destination></Properties></Hyperlink>",
        {{"st", "<ParagraphStyleRange><CharacterStyleRange>"
                "<ParagraphDestination Self=\"ParagraphDestination/A\" Name=\"Anchor\"/>"
                "<CrossReferenceSource Self=\"x1\" AppliedFormat=\"f\"><Content>ref</Content></CrossReferenceSource>"
                "<CrossReferenceSource Self=\"x2\" AppliedFormat=\"f\"/>"
                "<CrossReferenceSource Self=\"x3\" AppliedFormat=\"gone\"/>"
                "<HyperlinkTextSource Self=\"t1\" AppliedFormat=\"f\"/>"
                "</CharacterStyleRange></ParagraphStyleRange>"}});
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    projector.set_document_path("/books/guide.indd");
    const struct {
        const char* source;
        const char* text;
    } cases[] = {
        {"x1", "See\u00A0Anchor in guide.indd"},
        {"x2", "See\u00A0 in guide.indd"},  // no hyperlink: only the file name is known
        {"x3", ""},                          // its format does not exist
        {"t1", ""},                          // not a cross-reference source
        {"nothing", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(projector.cross_reference_text(*doc.model, c.source), c.text);
    }
}
