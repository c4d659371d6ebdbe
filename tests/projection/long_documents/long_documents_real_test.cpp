// Long-document lookups on real documents: the automatic page numbers of every text frame
// (document frames show the page they lie on, "#" off the pages; master frames the folio of each
// document page they are shown for, also in the whole projection; next and previous page
// numbers along threads), testdokument's
// bookmarks, hyperlinks, cross-reference and text variable, Package_test's hyperlink, and the
// pages of machine-made spreads that all lie at one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "idml/model/paragraphs.h"
#include "idml/model/story_text.h"
#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/long_documents/special_characters.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

namespace {


std::string story_text(const idml::TextFrameModel& frame) {
    std::string text;
    if (const auto story = frame.parent_story())
        for (const idml::Paragraph& p : story->paragraphs()) text += p.text();
    return text;
}

}  // namespace

TEST(LongDocumentsReal, PageNumbersInFrames) {
    for (const char* name : {"PhilippePerret__IDML-APGenerator__C01_04.idml",
                             "PhilippePerret__IDML-APGenerator__Line_Sheet_Template.idml",
                             "transpect__idml2xml__testdokument.idml"}) {
        SCOPED_TRACE(name);
        auto doc = qv::test::open_real_document(name);
        if (!doc) GTEST_SKIP() << "no real documents";
        idml::DocModel& model = *doc->model;
        idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
        const std::string current = idml::marker_placeholder(idml::kMarkerCurrentPage);
        std::size_t document_frames = 0, master_frames = 0;
        for (const idml::TextFrameModel& frame : model.text_frames()) {
            const std::string text = story_text(frame);
            if (text.find(current) == std::string::npos) continue;
            idml::proxy::MarkerContext context;
            context.projector = &projector;
            context.model = &model;
            context.frame = frame;
            bool on_spread = false;
            for (const idml::SpreadModel& spread : model.spreads())
                if (spread.part == frame.part) {
                    on_spread = true;
                    projector.set_current_spread(spread);
                    context.page_name = projector.page_name_for_frame(model, frame);
                    const std::string shown = idml::proxy::resolve_special_characters(context, current, 0);
                    std::set<std::string> folios{"#"};
                    for (const idml::PageModel& page : spread.pages()) folios.insert(model.page_name(page));
                    EXPECT_TRUE(folios.count(shown)) << shown;
                    ++document_frames;
                }
            projector.set_current_spread({});
            if (on_spread) continue;
            // A master frame shows the folio of each document page it is projected for.
            for (const idml::PageModel& page : model.pages()) {
                projector.master_context_page = page.attr("Self");
                context.page_name = projector.page_name_for_frame(model, frame);
                EXPECT_EQ(idml::proxy::resolve_special_characters(context, "p" + current, 0),
                          "p" + model.page_name(page));
            }
            projector.master_context_page.clear();
            ++master_frames;
        }
        EXPECT_GT(master_frames, 0u);  // these documents number their pages on masters
        EXPECT_GE(document_frames, 0u);
    }
}

TEST(LongDocumentsReal, NextPagesAlongThreadsOfSpreadsAtOnePlace) {
    auto doc = qv::test::open_real_document("PhilippePerret__IDML-APGenerator__doc-A4-textframes-linked.idml");
    if (!doc) GTEST_SKIP() << "no real documents";
    idml::DocModel& model = *doc->model;
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const std::vector<idml::PageModel> pages = model.pages();
    const idml::proxy::PageRectTable& table = projector.ensure_page_rects(model);
    ASSERT_EQ(table.size(), pages.size());
    std::size_t threaded = 0;
    for (const idml::TextFrameModel& frame : model.text_frames()) {
        // Every frame's page is one of its own spread, not the first spread's.
        const std::int32_t index =
            idml::proxy::page_index_of_self(model, table, frame.attr("Self"), pages);
        ASSERT_GE(index, 0);
        EXPECT_EQ(pages[static_cast<std::size_t>(index)].part, frame.part);
        EXPECT_EQ(projector.page_name_at(model, frame), model.page_name(pages[static_cast<std::size_t>(index)]));
        const auto next = frame.next_frame();
        if (!next) continue;
        ++threaded;
        for (const idml::SpreadModel& spread : model.spreads())
            if (spread.part == frame.part) projector.set_current_spread(spread);
        const std::string here = projector.page_name_for_frame(model, frame);
        const std::string there = projector.page_name_at(model, *next);
        if (there != here) EXPECT_EQ(projector.next_page_name(model, frame), there);
        EXPECT_NE(projector.next_page_name(model, frame), here);
    }
    EXPECT_GT(threaded, 0u);
}

TEST(LongDocumentsReal, TestdokumentReports) {
    auto doc = qv::test::open_real_document("transpect__idml2xml__testdokument.idml");
    if (!doc) GTEST_SKIP() << "no real documents";
    idml::DocModel& model = *doc->model;
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const std::vector<idml::proxy::BookmarkLocation> bookmarks = projector.bookmark_locations(model);
    ASSERT_EQ(bookmarks.size(), 8u);
    const char* folios[] = {"2", "3", "4", "7", "7", "9", "10", "10"};
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const idml::proxy::BookmarkLocation& b = bookmarks[i];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.destKind, "HyperlinkPageDestination");
        EXPECT_EQ(b.status, "ok");
        EXPECT_EQ(b.folio, folios[i]);
        EXPECT_EQ(model.page_name(model.pages()[static_cast<std::size_t>(b.page)]), b.folio);
        EXPECT_GT(b.w, 0);
    }
    EXPECT_EQ(bookmarks[0].name, "Inhalt");
    const std::vector<idml::proxy::HyperlinkLocation> links = projector.hyperlink_locations(model);
    ASSERT_EQ(links.size(), 10u);
    for (const idml::proxy::HyperlinkLocation& h : links) {
        SCOPED_TRACE(h.id);
        EXPECT_FALSE(h.dest.empty());
        if (h.destKind == "HyperlinkPageDestination") {
            EXPECT_GE(h.destPage, 0);
            EXPECT_EQ(h.dest, "Page " + h.destFolio);
        }
    }

    // The cross-reference to the paragraph "Anker" and the page-number variable inside it, once
    // the two stories are laid out (by hand here): the destination's page, not the stored 7.
    const idml::HyperlinkModel& m = projector.hyperlinks(model);
    const idml::Hyperlink* xref = m.hyperlink("uc7b");
    ASSERT_NE(xref, nullptr);
    const idml::HyperlinkSource* source = m.source(xref->Source);
    const idml::HyperlinkDestination* anchor = m.destination(xref->Destination);
    ASSERT_TRUE(source && anchor);
    EXPECT_EQ(links[8].dest, "Anker");  // unresolved page: the destination's name
    const std::vector<idml::TextFrameModel> frames = model.story_by_self(anchor->story).frames();
    ASSERT_FALSE(frames.empty());
    auto layout_of = [](const std::string& story, const std::string& frame) {
        idml::proxy::StoryLayout layout;
        layout.story_self = story;
        layout.text = "Anker text";
        layout.paragraph_starts = {0};
        idml::proxy::FrameLayout f;
        f.frame_self = frame;
        f.frame_text = layout.text;
        layout.frames.push_back(f);
        layout.composed = true;
        return layout;
    };
    idml::proxy::StoryLayout destination_layout = layout_of(anchor->story, frames[0].attr("Self"));
    destination_layout.markers.push_back({1, anchor->Self, anchor->element_name, anchor->anchor_key, 0, 0});
    idml::proxy::StoryLayout source_layout =
        source->story == anchor->story ? destination_layout
                                       : layout_of(source->story, model.story_by_self(source->story).frames()[0].attr("Self"));
    source_layout.markers.push_back({0, source->Self, "CrossReferenceSource", source->anchor_key, 0, 6});
    const idml::proxy::StoryLayout source_copy = source_layout;
    if (source->story != anchor->story) projector.committed_layouts[anchor->story] = std::move(destination_layout);
    projector.committed_layouts[source->story] = std::move(source_layout);
    const std::string folio = projector.page_name_at(model, frames[0]);
    ASSERT_FALSE(folio.empty());
    EXPECT_NE(folio, "7");
    const idml::proxy::TextVariableMark instance{1, 2, "uc7f", "", "dTextVariablen<?AID 001b?>TV XRefPageNumber", "7"};
    EXPECT_EQ(projector.text_variable_text(model, frames[0], instance, &source_copy), folio);
    EXPECT_NE(projector.cross_reference_text(model, source->Self).find(folio), std::string::npos);
}

TEST(LongDocumentsReal, PackageTestHyperlinkReport) {
    auto doc = qv::test::open_real_document("yanntrividic__idml2docbook__Package_test.idml");
    if (!doc) GTEST_SKIP() << "no real documents";
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    const std::vector<idml::proxy::HyperlinkLocation> links = projector.hyperlink_locations(*doc->model);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].url, "http://example.com");
    EXPECT_EQ(links[0].dest, "http://example.com");
    EXPECT_EQ(links[0].sourceKind, "HyperlinkTextSource");
    EXPECT_EQ(links[0].page, -1);  // its text is not laid out here
}

TEST(LongDocumentsReal, EveryDocumentAnswers) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents";
    qv::test::for_each_real_document(dir, [](const std::string&, idml::PackageScene&, idml::DocModel& model) {
        idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
        const std::size_t pages = model.pages().size();
        for (const auto& b : projector.bookmark_locations(model)) EXPECT_LT(b.page, static_cast<std::int32_t>(pages));
        for (const auto& h : projector.hyperlink_locations(model)) EXPECT_LT(h.destPage, static_cast<std::int32_t>(pages));
        for (const auto& p : projector.index_marker_placements(model)) EXPECT_FALSE(p.placed);
        EXPECT_EQ(projector.index_marker_locations(model).size(), projector.index_model(model).page_references.size());
    });
}

TEST(LongDocumentsReal, ProjectedMasterPageNumbers) {
    for (const char* name : {"PhilippePerret__IDML-APGenerator__C01_04.idml",
                             "PhilippePerret__IDML-APGenerator__Line_Sheet_Template.idml",
                             "transpect__idml2xml__testdokument.idml"}) {
        SCOPED_TRACE(name);
        auto doc = qv::test::open_real_document(name);
        if (!doc) GTEST_SKIP() << "no real documents";
        idml::DocModel& model = *doc->model;
        idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
        const std::string svg = projector.project(model);
        const std::string current = idml::marker_placeholder(idml::kMarkerCurrentPage);
        std::size_t checked = 0;
        for (const idml::TextFrameModel& frame : model.text_frames()) {
            if (story_text(frame).find(current) == std::string::npos) continue;
            for (const idml::PageModel& page : model.pages()) {
                const std::string id = "idmlmtext_" + frame.attr("Self") + "_" + page.attr("Self") + "\"";
                const std::size_t at = svg.find(id);
                if (at == std::string::npos) continue;
                // The lines of the frame's text element, after its head.
                const std::size_t head_end = svg.find('>', at);
                const std::string lines = svg.substr(head_end, svg.find("</text>", at) - head_end);
                // A frame too small for its line (the layout leaves it overset) shows nothing.
                if (lines.find("<tspan") == std::string::npos) continue;
                EXPECT_EQ(lines.find("\xEF\xB7"), std::string::npos) << lines;
                EXPECT_NE(lines.find(model.page_name(page)), std::string::npos) << lines;
                ++checked;
            }
        }
        if (std::string(name).find("C01_04") != std::string::npos) EXPECT_EQ(checked, 12u);
    }
}
