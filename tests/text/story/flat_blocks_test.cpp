// Story flattening into text and table blocks: paragraph ends, table splits and continued
// paragraphs, marker runs, anchors before and after runs, containers, the walk's depth limit,
// break kinds, and the invariants over every story of the real documents.
#include "text/story/flat_blocks.h"

#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "idml/model/story_text.h"
#include "svgscene/core/xml_reader.h"
#include "tests/text/story/real_stories.h"

namespace td = idml::proxy::text_detail;

namespace {

struct Flat {
    svgscene::Document doc;
    std::vector<td::FlatBlock> blocks;
    idml::StoryLedger ledger;
    explicit Flat(const std::string& body) {
        doc = svgscene::parse_document("<Story Self=\"u\">" + body + "</Story>");
        blocks = td::flatten_blocks(*svgscene::Node::first_element_child(&doc.root), ledger);
    }
    // The id of the element whose Self is `self`; 0 when none.
    std::uint64_t id(const std::string& self) const {
        std::uint64_t found = 0;
        doc.root.for_each_element([&](const svgscene::Node& n) {
            if (n.attr("Self") == self) found = n.nid;
        });
        return found;
    }
    std::vector<std::string> texts(std::size_t block) const {
        std::vector<std::string> out;
        for (const td::FlatParagraph& p : blocks.at(block).paragraphs) {
            std::string t;
            for (const td::FlatRun& r : p.runs) t += r.text;
            out.push_back(t);
        }
        return out;
    }
};

std::string psr(const std::string& inner, const std::string& self = "p1") {
    return "<ParagraphStyleRange Self=\"" + self + "\">" + inner + "</ParagraphStyleRange>";
}
std::string csr(const std::string& inner, const std::string& attrs = "") {
    return "<CharacterStyleRange" + attrs + ">" + inner + "</CharacterStyleRange>";
}
std::string mk(idml::MarkerKind k) { return idml::marker_placeholder(k); }
using Texts = std::vector<std::string>;

}  // namespace

TEST(FlatBlocks, EmptyStoriesAndElementsOutsideRuns) {
    Flat none("<StoryPreference/><InCopyExportOption/>");
    EXPECT_TRUE(none.blocks.empty());
    EXPECT_EQ(none.ledger.skipped_without_text + none.ledger.skipped_with_text, 0u);

    // Content and Br directly in a range are not read; neither carries text by itself.
    Flat direct(psr("<Content>x</Content><Br/>"));
    EXPECT_TRUE(direct.blocks.empty());
    EXPECT_EQ(direct.ledger.skipped_without_text, 2u);
    EXPECT_EQ(direct.ledger.skipped_without_text_names, (Texts{"Content", "Br"}));
    EXPECT_EQ(direct.ledger.content_runs, 0u);
}

TEST(FlatBlocks, BreaksMakeParagraphsAndCarryTheirKind) {
    Flat f(psr(csr("<Content>A</Content><Br Self=\"b1\"/><Br/><Content>B</Content>")));
    ASSERT_EQ(f.blocks.size(), 1u);
    EXPECT_EQ(f.texts(0), (Texts{"A", "", "B"}));
    EXPECT_EQ(f.blocks[0].paragraphs[0].break_node, f.id("b1"));
    EXPECT_NE(f.blocks[0].paragraphs[1].break_node, 0u);
    EXPECT_EQ(f.blocks[0].paragraphs[2].break_node, 0u);
    EXPECT_EQ(f.ledger.breaks, 2u);
    EXPECT_EQ(td::block_text(f.blocks[0]), "A\n\nB");

    Flat trailing(psr(csr("<Content>A</Content><Br/>")) + psr(csr("<Content>C</Content>"), "p2"));
    EXPECT_EQ(trailing.texts(0), (Texts{"A", "C"}));

    struct Case {
        std::string attrs;
        std::string kind;
    };
    const Case kinds[] = {{" ParagraphBreakType=\"NextFrame\"", "NextFrame"},
                          {" ParagraphBreakType=\"Anywhere\"", ""},
                          {" ParagraphBreakType=\"\" GotoNextX=\"Anywhere\"", ""},
                          {" ParagraphBreakType=\"Anywhere\" GoToNextX=\"NextPage\"", "NextPage"},
                          {"", ""}};
    for (const Case& c : kinds) {
        Flat k(psr(csr("<Content>A</Content><Br/><Content>B</Content>", c.attrs)));
        EXPECT_EQ(k.blocks.at(0).paragraphs.at(0).break_type, c.kind) << c.attrs;
    }
}

TEST(FlatBlocks, TablesSplitParagraphsIntoBlocks) {
    Flat f(
        psr(csr("<Content>A</Content><Table Self=\"t1\"/><Content>B</Content>", " Self=\"c1\"")));
    ASSERT_EQ(f.blocks.size(), 3u);
    EXPECT_FALSE(f.blocks[0].is_table);
    EXPECT_TRUE(f.blocks[0].paragraphs.back().split_by_table);
    EXPECT_TRUE(f.blocks[1].is_table);
    EXPECT_EQ(f.blocks[1].table, f.id("t1"));
    EXPECT_EQ(f.blocks[1].paragraph_range, f.id("p1"));
    EXPECT_EQ(f.blocks[1].holder, f.id("c1"));
    EXPECT_EQ(f.blocks[2].paragraphs.front().paragraph_range, f.id("p1"));
    EXPECT_TRUE(f.blocks[2].paragraphs.front().continues_after_table);
    EXPECT_EQ(f.ledger.tables, 1u);
    EXPECT_EQ(f.ledger.skipped_without_text_names, Texts{"Table"});

    // A table before any run does not split; the paragraph after it is not a continuation.
    Flat first(psr(csr("<Table/><Table/><Content>B</Content>")));
    ASSERT_EQ(first.blocks.size(), 3u);
    EXPECT_TRUE(first.blocks[0].is_table && first.blocks[1].is_table);
    EXPECT_FALSE(first.blocks[2].paragraphs.front().continues_after_table);
    EXPECT_EQ(first.ledger.skipped_without_text, 2u);

    // A table at the end of a range, the next range in another paragraph: no continuation.
    Flat other(psr(csr("<Content>A</Content><Table/>")) + psr(csr("<Content>B</Content>"), "p2"));
    ASSERT_EQ(other.blocks.size(), 3u);
    EXPECT_FALSE(other.blocks[2].paragraphs.front().continues_after_table);
}

TEST(FlatBlocks, MarkersAndTheirIds) {
    Flat f(psr(csr("<Content>a</Content><Footnote Self=\"f\"/><TextVariableInstance Self=\"v\"/>"
                   "<DataMergeTextPlaceholder Self=\"d\"/><Rectangle Self=\"r\"/>",
                   " Self=\"c1\"") +
               "<Note Self=\"n\"><ParagraphStyleRange><CharacterStyleRange><Content>x</Content>"
               "</CharacterStyleRange></ParagraphStyleRange></Note>"
               "<HiddenText Self=\"h\"/>"
               "<Change Self=\"ch\"><ParagraphStyleRange/></Change>"));
    ASSERT_EQ(f.blocks.size(), 1u);
    const std::vector<td::FlatRun>& runs = f.blocks[0].paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[1].text, mk(idml::kMarkerFootnote));
    EXPECT_EQ(runs[1].footnote, f.id("f"));
    EXPECT_EQ(runs[1].character_range, f.id("c1"));
    EXPECT_EQ(runs[2].variable, f.id("v"));
    EXPECT_EQ(runs[3].text, mk(idml::kMarkerDataMerge));
    EXPECT_EQ(runs[3].placeholder, f.id("d"));
    EXPECT_EQ(runs[4].anchored_item, f.id("r"));
    EXPECT_EQ(runs[5].text, mk(idml::kMarkerNote));
    EXPECT_EQ(runs[5].note, f.id("n"));
    EXPECT_EQ(runs[5].character_range, 0u);
    EXPECT_EQ(runs[6].hidden_text, f.id("h"));
    EXPECT_EQ(runs[7].text, mk(idml::kMarkerChange));
    EXPECT_EQ(runs[7].change, f.id("ch"));
    EXPECT_EQ(f.ledger.notes + f.ledger.hidden_texts + f.ledger.changes, 3u);
    EXPECT_EQ(f.ledger.footnotes + f.ledger.text_variables + f.ledger.data_merge_placeholders +
                  f.ledger.anchored_items,
              4u);
    // Every marker is three bytes of the block's text.
    EXPECT_EQ(td::block_text_length(f.blocks[0]), 1u + 7u * 3u);
}

TEST(FlatBlocks, ChangeHoldingTextIsRead) {
    Flat f(
        psr(csr("<Change Self=\"ch\"><Content>ab</Content><Br/><Foo/></Change>"
                "<Content>c</Content>",
                " Self=\"c1\" ParagraphBreakType=\"NextColumn\"")));
    EXPECT_EQ(f.texts(0), (Texts{"ab", "c"}));
    const td::FlatRun& run = f.blocks[0].paragraphs[0].runs.at(0);
    EXPECT_EQ(run.change, f.id("ch"));
    EXPECT_EQ(run.character_range, f.id("c1"));
    EXPECT_EQ(f.blocks[0].paragraphs[0].break_type, "NextColumn");
    EXPECT_EQ(f.ledger.content_runs, 2u);
    EXPECT_EQ(f.ledger.skipped_without_text + f.ledger.skipped_with_text, 0u);
}

TEST(FlatBlocks, AnchorsRideOnTheNextOrdinaryRun) {
    Flat f(psr("<HyperlinkTextDestination Self=\"d0\"/>" +
               csr("<Content>a</Content><PageReference Self=\"pr\"/><Note/>"
                   "<Content>b</Content><ParagraphDestination Self=\"d2\"/>")));
    const std::vector<td::FlatRun>& runs = f.blocks.at(0).paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].anchors_before, std::vector<std::uint64_t>{f.id("d0")});
    EXPECT_TRUE(runs[1].anchors_before.empty());  // the Note marker takes no anchors
    EXPECT_EQ(runs[2].anchors_before, std::vector<std::uint64_t>{f.id("pr")});
    EXPECT_EQ(runs[2].anchors_after, std::vector<std::uint64_t>{f.id("d2")});
    EXPECT_EQ(f.ledger.destinations, 2u);
    EXPECT_EQ(f.ledger.page_references, 1u);

    Flat empty(psr(csr("<HyperlinkTextDestination/>")));
    EXPECT_TRUE(empty.blocks.empty());
    EXPECT_EQ(empty.ledger.destinations, 1u);
}

TEST(FlatBlocks, LinksXmlElementsAndTheDepthLimit) {
    Flat f(psr("<HyperlinkTextSource Self=\"h\"><Content>a</Content>" +
               csr("<Content>b</Content>", " Self=\"c1\"") + "</HyperlinkTextSource>" +
               csr("<XMLElement><Content>c</Content></XMLElement>", " Self=\"c2\"")));
    const std::vector<td::FlatRun>& runs = f.blocks.at(0).paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].link_source, f.id("h"));
    EXPECT_EQ(runs[0].character_range, 0u);
    EXPECT_EQ(runs[1].link_source, f.id("h"));
    EXPECT_EQ(runs[1].character_range, f.id("c1"));
    EXPECT_EQ(runs[2].character_range, f.id("c2"));
    EXPECT_EQ(f.ledger.hyperlink_sources, 1u);
    EXPECT_EQ(f.ledger.xml_elements, 1u);

    // Ten ranges nested: the tenth, met at depth 8, is dropped with what it holds.
    std::string nested = "<Content>deep</Content>";
    for (int i = 0; i < 10; ++i)
        nested = csr("<Content>" + std::to_string(i) + "</Content>" + nested);
    Flat deep(psr(nested));
    EXPECT_EQ(deep.texts(0), Texts{"987654321"});
    EXPECT_EQ(deep.ledger.skipped_with_text, 1u);
    EXPECT_EQ(deep.ledger.skipped_with_text_names, Texts{"CharacterStyleRange"});
}

// The block invariants and the census over every story of every real document.
TEST(FlatBlocksReal, EveryStoryKeepsTheInvariants) {
    std::size_t stories = 0;
    std::size_t runs = 0;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel&, const idml::StoryModel&, const svgscene::Node& story) {
            ++stories;
            idml::StoryLedger ledger;
            const std::vector<td::FlatBlock> blocks = td::flatten_blocks(story, ledger);
            std::uint64_t contents = 0;
            std::uint64_t markers = 0;
            std::uint64_t tables = 0;
            std::uint64_t breaks = 0;
            bool previous_text = false;
            for (const td::FlatBlock& b : blocks) {
                if (b.is_table) {
                    ++tables;
                    EXPECT_TRUE(b.paragraphs.empty());
                    EXPECT_NE(b.table, 0u);
                    previous_text = false;
                    continue;
                }
                EXPECT_FALSE(b.paragraphs.empty());
                EXPECT_FALSE(previous_text) << "two text blocks in a row";
                previous_text = true;
                std::uint64_t length = 0;
                for (std::size_t i = 0; i < b.paragraphs.size(); ++i) {
                    const td::FlatParagraph& p = b.paragraphs[i];
                    breaks += p.break_node != 0;
                    length += i > 0;
                    for (const td::FlatRun& r : p.runs) {
                        length += r.text.size();
                        ++runs;
                        if (r.content)
                            ++contents;
                        else
                            ++markers;
                        if (!r.content) {
                            EXPECT_EQ(r.text.size(), 3u);
                        }
                    }
                }
                EXPECT_EQ(length, td::block_text(b).size());
                EXPECT_EQ(length, td::block_text_length(b));
            }
            EXPECT_EQ(contents, ledger.content_runs);
            EXPECT_EQ(tables, ledger.tables);
            EXPECT_EQ(breaks, ledger.breaks);
            // Every counted special element is one marker, except a Change holding text,
            // which is read instead.
            const std::uint64_t always = ledger.footnotes + ledger.text_variables +
                                         ledger.data_merge_placeholders + ledger.anchored_items +
                                         ledger.notes + ledger.hidden_texts;
            EXPECT_GE(markers, always);
            EXPECT_LE(markers, always + ledger.changes);
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(stories, 0u);
    EXPECT_GT(runs, 0u);
}
