// Footnotes of a story: marker texts by numbering style and affix setting, and the footnotes of
// real documents numbered from StartAt in story order, standing in their reference cell or a
// later one, with every cell's text ending above its footnote area.
#include "text/layout/footnote_placement.h"

#include <gtest/gtest.h>

#include "tests/text/layout/real_layout_documents.h"
#include "text/layout/story_layout_driver.h"

TEST(FootnoteMarkers, NumberingStylesAndAffixes) {
    struct Case {
        const char* style;
        const char* show;
        std::int32_t number;
        const char* reference;
        const char* note;
    };
    const Case cases[] = {
        {"Arabic", "NoPrefixSuffix", 12, "12", "12"},
        {"UpperRoman", "PrefixSuffixInText", 4, "[IV]", "IV"},
        {"LowerRoman", "PrefixSuffixInFootnote", 9, "ix", "[ix]"},
        {"LowerLetters", "PrefixSuffixBoth", 28, "[ab]", "[ab]"},
        {"UpperLetters", "NoPrefixSuffix", 26, "Z", "Z"},
    };
    for (const Case& c : cases) {
        idml::FootnoteOptions options;
        options.numbering_style = c.style;
        options.show_prefix_suffix = c.show;
        options.prefix = "[";
        options.suffix = "]";
        EXPECT_EQ(idml::footnote_marker_text(options, c.number, true), c.reference) << c.style;
        EXPECT_EQ(idml::footnote_marker_text(options, c.number, false), c.note) << c.style;
    }
}

TEST(FootnotePlacementReal, NumberedInOrderPlacedAtOrAfterTheirReferenceBelowTheText) {
    const qv::test::RealLayoutDocuments real;
    ASSERT_TRUE(real.measure);
    const svgscene::AreaMeasureFn& measure = real.measure;
    std::size_t seen = 0;
    for (const char* file : {"transpect__idml2xml__testdokument.idml",
                             "yanntrividic__idml2docbook__Package_test.idml"}) {
        auto opened = qv::test::RealLayoutDocuments::open(file);
        if (!opened) continue;
        idml::DocModel& model = *opened->model;
        const idml::FootnoteOptions options = idml::read_footnote_options(model);
        for (const idml::StoryModel& story : model.stories()) {
            const auto layout = idml::proxy::layout_story(model, story, measure, true, nullptr);
            if (layout.footnotes.empty()) continue;
            seen += layout.footnotes.size();
            std::int32_t expected = options.start_at;
            for (std::size_t i = 0; i < layout.footnotes.size(); ++i) {
                const auto& note = layout.footnotes[i];
                SCOPED_TRACE(std::string(file) + " footnote " + std::to_string(i));
                if (options.restart_numbering == "DontRestart") EXPECT_EQ(note.number, expected);
                ++expected;
                EXPECT_EQ(note.index, i);
                if (note.overset) continue;
                ASSERT_GE(note.cell, 0);
                // The reference lies in the footnote's cell or an earlier one.
                const auto& span = layout.cell_spans[static_cast<std::size_t>(note.cell)];
                if (span.has_text && !note.moved) EXPECT_LE(span.start, note.offset);
                if (i > 0 && !layout.footnotes[i - 1].overset)
                    EXPECT_GE(note.cell, layout.footnotes[i - 1].cell);
            }
            for (const auto& area : layout.footnote_areas) {
                for (const auto& frame : layout.frames)
                    for (const auto& line : frame.lines)
                        // The composer fits a line by its glyphs, not by its full leading:
                        // the text stands above the footnotes.
                        if (line.cell == static_cast<std::int32_t>(area.cell))
                            EXPECT_LE(line.baseline, area.top + 1e-6) << file;
            }
        }
    }
    if (seen == 0) GTEST_SKIP() << "no footnotes in the real documents at hand";
}
