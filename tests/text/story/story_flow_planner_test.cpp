// The story flow planner: for generated stories and frame chains its answer is the smallest
// number of appended cells that a direct probe finds leaves nothing overset; the caller's
// maximum and the capped flag at their edges; every refusal.
#include "text/story/story_flow_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using idml::proxy::plan_story_flow;
using idml::proxy::prepare_story_flow;
using idml::proxy::StoryFlowPlan;

namespace {

// Half an em per byte: exact, font-free widths.
const svgscene::AreaMeasureFn kMeasure = [](const std::string& text, const svgscene::AreaFont& f) {
    return static_cast<double>(text.size()) * f.size * 0.5;
};

std::string frame(const std::string& self, const std::string& prev, const std::string& next,
                  double w, double h, const std::string& inner = "") {
    std::string attrs = " ParentStory=\"u1\"";
    if (!prev.empty()) attrs += " PreviousTextFrame=\"" + prev + "\"";
    if (!next.empty()) attrs += " NextTextFrame=\"" + next + "\"";
    return "\t\t" + fx::item("TextFrame", self, 0, 0, w, h, "1 0 0 1 0 0", inner, attrs) + "\n";
}

// Frames f0 … f(n-1) threaded in order.
std::string chain(const std::vector<std::pair<double, double>>& sizes) {
    std::string out;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string prev = i == 0 ? "" : "f" + std::to_string(i - 1);
        const std::string next = i + 1 == sizes.size() ? "n" : "f" + std::to_string(i + 1);
        out += frame("f" + std::to_string(i), prev, next, sizes[i].first, sizes[i].second);
    }
    return out;
}

std::string story_of(const std::string& body) {
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + ">\n<Story Self=\"u1\">" + body +
           "</Story>\n</idPkg:Story>\n";
}

std::string paragraphs(const std::vector<std::string>& texts, const std::string& extra = "") {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>" + texts[i] +
               "</Content>" + (i + 1 < texts.size() ? "<Br/>" : "") + extra +
               "</CharacterStyleRange></ParagraphStyleRange>";
    }
    return out;
}

fx::Doc doc_with(const std::string& frames, const std::string& body) {
    auto parts = fx::with("Spreads/Spread_sa.xml",
                          fx::spread_part("sa", fx::page("pa1", -612) + fx::page("pa2", 0) + frames));
    parts["Stories/Story_u1.xml"] = story_of(body);
    return fx::Doc(parts);
}

std::vector<std::string> generated_text(std::mt19937& rng, int paragraph_count) {
    std::uniform_int_distribution<int> words(0, 40), letters(1, 12);
    std::vector<std::string> out;
    for (int p = 0; p < paragraph_count; ++p) {
        std::string text;
        const int n = words(rng);
        for (int w = 0; w < n; ++w) {
            if (w > 0) text += ' ';
            text.append(static_cast<std::size_t>(letters(rng)), 'a' + static_cast<char>(w % 26));
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(StoryFlowPlanner, TheAnswerIsTheSmallestCountThatFits) {
    std::mt19937 rng(36);
    std::uniform_int_distribution<int> frame_count(1, 3), paragraphs_n(1, 30);
    std::uniform_real_distribution<double> dim(40, 260);
    int nonzero = 0;
    for (int round = 0; round < 24; ++round) {
        std::vector<std::pair<double, double>> sizes;
        for (int i = frame_count(rng); i > 0; --i) sizes.push_back({dim(rng), dim(rng)});
        fx::Doc doc = doc_with(chain(sizes), paragraphs(generated_text(rng, paragraphs_n(rng))));
        const idml::StoryModel story = doc.model->story_by_self("u1");
        const double cell_w = dim(rng);
        const double cell_h = dim(rng);
        SCOPED_TRACE(round);
        const auto setup = prepare_story_flow(*doc.model, story, kMeasure, cell_w, cell_h);
        ASSERT_FALSE(setup.final) << setup.plan.message;
        std::int32_t smallest = 0;
        while (setup.probe->overset_with(smallest, cell_h, nullptr)) {
            ++smallest;
            ASSERT_LT(smallest, 2000);
        }
        const StoryFlowPlan plan = plan_story_flow(*doc.model, story, kMeasure, cell_w, cell_h, 5000);
        ASSERT_TRUE(plan.ok) << plan.message;
        EXPECT_FALSE(plan.capped);
        EXPECT_EQ(plan.added_cells, smallest);
        nonzero += smallest > 0 ? 1 : 0;
    }
    EXPECT_GT(nonzero, 12);  // most rounds need cells
}

TEST(StoryFlowPlanner, TheCallersMaximumAndCappedAtTheirEdges) {
    // Twenty lines of 12 points in frames that hold two lines each.
    std::vector<std::string> texts(20, "word");
    fx::Doc doc = doc_with(chain({{100, 24}}), paragraphs(texts));
    const idml::StoryModel story = doc.model->story_by_self("u1");
    auto plan = [&](std::int32_t max) { return plan_story_flow(*doc.model, story, kMeasure, 100, 24, max); };
    const StoryFlowPlan free = plan(1000);
    ASSERT_TRUE(free.ok);
    EXPECT_EQ(free.added_cells, 9);
    EXPECT_FALSE(free.capped);
    const StoryFlowPlan exact = plan(9);
    EXPECT_EQ(exact.added_cells, 9);
    EXPECT_FALSE(exact.capped);
    const StoryFlowPlan short_by_one = plan(8);
    EXPECT_EQ(short_by_one.added_cells, 8);
    EXPECT_TRUE(short_by_one.capped);
    const StoryFlowPlan negative = plan(-5);
    EXPECT_EQ(negative.added_cells, 0);
    EXPECT_TRUE(negative.capped);

    // The estimate's lower bound equal to the maximum: one cell more than the maximum suffices.
    std::vector<std::string> three(3, "word");
    fx::Doc needs_one = doc_with(chain({{100, 24}}), paragraphs(three));
    const StoryFlowPlan beyond = plan_story_flow(
        *needs_one.model, needs_one.model->story_by_self("u1"), kMeasure, 100, 24, 0);
    EXPECT_TRUE(beyond.ok);
    EXPECT_EQ(beyond.added_cells, 1);
    EXPECT_FALSE(beyond.capped);

    // A story that fits needs nothing.
    fx::Doc fits = doc_with(chain({{100, 100}}), paragraphs({"short"}));
    const StoryFlowPlan none =
        plan_story_flow(*fits.model, fits.model->story_by_self("u1"), kMeasure, 100, 24, 10);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.added_cells, 0);
}

TEST(StoryFlowPlanner, Refusals) {
    fx::Doc doc = doc_with(chain({{100, 24}}), paragraphs({"a", "b"}));
    const idml::StoryModel story = doc.model->story_by_self("u1");
    struct Case {
        const char* what;
        StoryFlowPlan plan;
        std::string message;
    } cases[] = {
        {"no measurer", plan_story_flow(*doc.model, story, {}, 100, 100, 5),
         "unbound story or no measurer"},
        {"unbound", plan_story_flow(*doc.model, idml::StoryModel(doc.model.get(), 99, 9), kMeasure, 100, 100, 5),
         "unbound story or no measurer"},
        {"width 1", plan_story_flow(*doc.model, story, kMeasure, 1, 100, 5), "degenerate flow cell"},
        {"height 1", plan_story_flow(*doc.model, story, kMeasure, 100, 1, 5), "degenerate flow cell"},
        {"nan", plan_story_flow(*doc.model, story, kMeasure, std::nan(""), 100, 5),
         "degenerate flow cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.plan.ok);
        EXPECT_EQ(c.plan.message, c.message);
        EXPECT_EQ(c.plan.added_cells, 0);
        EXPECT_FALSE(c.plan.capped);
    }

    struct StoryCase {
        const char* what;
        std::string frames;
        std::string body;
        std::string message;
    } stories[] = {
        {"footnote", chain({{100, 24}}), paragraphs({"a"}, "<Footnote><ParagraphStyleRange>"
                                                           "<CharacterStyleRange><Content>n"
                                                           "</Content></CharacterStyleRange>"
                                                           "</ParagraphStyleRange></Footnote>"),
         "the story calls footnotes"},
        {"anchored", chain({{100, 24}}),
         paragraphs({"a"}, fx::item("Rectangle", "anchor", 0, 0, 5, 5)),
         "the story holds an anchored object"},
        {"no frame", "", paragraphs({"a"}), "the story has no frame"},
        {"zero-size frames", chain({{0, 0}, {0, 0}}), paragraphs({"a"}), "the story has no frame"},
        {"broken thread", frame("a", "", "n", 100, 24) + frame("b", "n", "n", 100, 24),
         paragraphs({"a"}), "2 frames of story 'u1' claim to be the head of the thread"},
    };
    for (const StoryCase& c : stories) {
        SCOPED_TRACE(c.what);
        fx::Doc d = doc_with(c.frames, c.body);
        const StoryFlowPlan plan =
            plan_story_flow(*d.model, d.model->story_by_self("u1"), kMeasure, 100, 100, 5);
        EXPECT_FALSE(plan.ok);
        EXPECT_EQ(plan.message, c.message);
    }

    // An empty story succeeds with nothing to add, even without a frame.
    fx::Doc empty = doc_with("", "");
    const StoryFlowPlan plan =
        plan_story_flow(*empty.model, empty.model->story_by_self("u1"), kMeasure, 100, 100, 5);
    EXPECT_TRUE(plan.ok);
    EXPECT_EQ(plan.added_cells, 0);
}

TEST(StoryFlowPlanner, TheCellTemplate) {
    idml::proxy::CellAttrsTemplate t;
    t.base_font.size = 16;
    const svgscene::AreaAttrs a = t.make(false);
    EXPECT_DOUBLE_EQ(a.leading, 19.2);
    EXPECT_TRUE(a.auto_leading);
    EXPECT_EQ(a.align, "l");
    EXPECT_TRUE(a.has_tab_interval);
    EXPECT_DOUBLE_EQ(a.tab_interval, 36);
    EXPECT_EQ(a.valign, "top");
    EXPECT_FALSE(a.first_column);
    t.base_font.size = 0;  // no size: 12 points
    EXPECT_DOUBLE_EQ(t.make(true).leading, 14.4);
}
