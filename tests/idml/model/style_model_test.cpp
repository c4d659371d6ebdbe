// The style model: kinds, Based On chains that survive cycles, attributes through a chain,
// styles of a kind and by name, and the per-thread batch memo.
#include <gtest/gtest.h>

#include <thread>

#include "idml/model/style_model.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;

namespace {

std::string style(const std::string& tag, const std::string& self, const std::string& attrs,
                  const std::string& based_on, const std::string& type = "object") {
    std::string props;
    if (!based_on.empty() || type == "none")
        props = "<Properties><BasedOn type=\"" + type + "\">" + based_on + "</BasedOn></Properties>";
    return "\t\t<" + tag + " Self=\"" + self + "\"" + attrs + ">" + props + "</" + tag + ">\n";
}

std::string styles_part() {
    return std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs + ">\n"
           "\t<RootParagraphStyleGroup Self=\"g\">\n" +
           style("ParagraphStyle", "ParagraphStyle/$ID/NormalParagraphStyle",
                 " Name=\"$ID/NormalParagraphStyle\" PointSize=\"12\" AppliedFont=\"Minion\"",
                 "n") +
           style("ParagraphStyle", "ParagraphStyle/Body", " Name=\"Body\" PointSize=\" 11 \"",
                 "\n\t\t\tParagraphStyle/$ID/NormalParagraphStyle\n\t\t") +
           style("ParagraphStyle", "ParagraphStyle/Sub%3aHead", " Name=\"Sub:Head\" FontStyle=\"\"",
                 "Body", "string") +
           style("ParagraphStyle", "ParagraphStyle/A", " Name=\"A\"", "ParagraphStyle/B") +
           style("ParagraphStyle", "ParagraphStyle/B", " Name=\"B\" PointSize=\"9pt\"",
                 "ParagraphStyle/A") +
           style("ParagraphStyle", "ParagraphStyle/Self", " Name=\"Self\"", "ParagraphStyle/Self") +
           style("ParagraphStyle", "ParagraphStyle/Blank", " Name=\"Blank\"",
                 " ParagraphStyle/Body") +
           "\t\t<ParagraphStyleGroup Self=\"pg\"><ParagraphStyle Self=\"ParagraphStyle/Deep\" "
           "Name=\"Deep\"><Properties><Leading type=\"unit\"> 14 </Leading></Properties>"
           "</ParagraphStyle></ParagraphStyleGroup>\n"
           "\t</RootParagraphStyleGroup>\n"
           "\t<RootTOCStyleGroup><TOCStyleGroup><TOCStyle Self=\"TOCStyle/T\" Name=\"T\"/>"
           "</TOCStyleGroup></RootTOCStyleGroup>\n"
           "</idPkg:Styles>\n";
}

idml::StyleModel by_self(fx::Doc& d, const std::string& self) {
    return idml::StyleModel(d.item(self));
}

std::vector<std::string> chain_selfs(const idml::StyleModel& s) {
    std::vector<std::string> out;
    for (const auto& c : s.based_on_chain()) out.push_back(c.attr("Self"));
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(StyleModel, KindsAndNames) {
    EXPECT_EQ(idml::style_kind_of("ParagraphStyle"), idml::kParagraphStyle);
    EXPECT_EQ(idml::style_kind_of("TOCStyle"), idml::kTocStyle);
    EXPECT_EQ(idml::style_kind_of("paragraphstyle"), idml::kUnknownStyle);
    EXPECT_EQ(idml::style_kind_name(idml::kCellStyle), "CellStyle");
    EXPECT_EQ(idml::style_kind_name(6), "Unknown");
    EXPECT_EQ(idml::style_kind_name(-1), "Unknown");
    EXPECT_EQ(idml::style_kind_name(99), "Unknown");
}

TEST(StyleModel, BasedOnChainsSurviveCyclesAndOddText) {
    fx::Doc d(fx::with("Resources/Styles.xml", styles_part()));
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/$ID/NormalParagraphStyle")),
              Names{"ParagraphStyle/$ID/NormalParagraphStyle"});
    // A reference on its own indented line resolves; a name becomes a path with ":" as "%3a".
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/Sub%3aHead")),
              (Names{"ParagraphStyle/Sub%3aHead", "ParagraphStyle/Body",
                     "ParagraphStyle/$ID/NormalParagraphStyle"}));
    EXPECT_EQ(by_self(d, "ParagraphStyle/Sub%3aHead").based_on(), "ParagraphStyle/Body");
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/A")),
              (Names{"ParagraphStyle/A", "ParagraphStyle/B"}));
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/B")),
              (Names{"ParagraphStyle/B", "ParagraphStyle/A"}));
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/Self")), Names{"ParagraphStyle/Self"});
    // A blank before an object reference without a line break is not trimmed: no parent.
    EXPECT_EQ(chain_selfs(by_self(d, "ParagraphStyle/Blank")), Names{"ParagraphStyle/Blank"});
    EXPECT_FALSE(by_self(d, "ParagraphStyle/A").effective_attr("AppliedFont").found);
    EXPECT_TRUE(idml::StyleModel().based_on_chain().empty());
}

TEST(StyleModel, AttributesThroughTheChain) {
    fx::Doc d(fx::with("Resources/Styles.xml", styles_part()));
    const idml::StyleModel sub = by_self(d, "ParagraphStyle/Sub%3aHead");
    const idml::StyleAttr font = sub.effective_attr("AppliedFont");
    EXPECT_TRUE(font.found);
    EXPECT_EQ(font.value, "Minion");
    EXPECT_EQ(font.source, "ParagraphStyle/$ID/NormalParagraphStyle");
    EXPECT_EQ(font.depth, 2);
    // Present and empty on the style itself: found there, ancestors not asked.
    const idml::StyleAttr empty = sub.effective_attr("FontStyle");
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.value, "");
    EXPECT_EQ(empty.depth, 0);
    EXPECT_EQ(sub.point_size(), 11.0);  // " 11 " reads
    EXPECT_FALSE(by_self(d, "ParagraphStyle/B").point_size().has_value());  // "9pt"
    EXPECT_EQ(sub.applied_font(), std::optional<std::string>("Minion"));
    EXPECT_EQ(by_self(d, "ParagraphStyle/Deep").own_attr("Leading"),
              std::optional<std::string>("14"));
}

TEST(StyleModel, StylesOfKindAndByName) {
    fx::Doc d(fx::with("Resources/Styles.xml", styles_part()));
    EXPECT_EQ(idml::styles_of_kind(d.model.get(), idml::kParagraphStyle).size(), 8u);
    const auto tocs = idml::styles_of_kind(d.model.get(), idml::kTocStyle);
    ASSERT_EQ(tocs.size(), 1u);
    EXPECT_EQ(tocs[0].attr("Self"), "TOCStyle/T");
    EXPECT_TRUE(idml::styles_of_kind(nullptr, idml::kTocStyle).empty());
    EXPECT_FALSE(idml::StyleModel::find_by_name(d.model.get(), idml::kParagraphStyle,
                                                "$ID/NormalParagraphStyle")
                     .resolves());
    EXPECT_EQ(idml::StyleModel::find_by_name(d.model.get(), idml::kParagraphStyle,
                                             "NormalParagraphStyle")
                  .attr("Self"),
              "ParagraphStyle/$ID/NormalParagraphStyle");
    EXPECT_EQ(idml::styles_part_of(tocs[0]), d.part("Resources/Styles.xml"));
    EXPECT_EQ(idml::styles_part_of(idml::PageItemModel()), -1);
}

TEST(StyleModel, MemoScopesNestAndStayPerThread) {
    fx::Doc d(fx::with("Resources/Styles.xml", styles_part()));
    EXPECT_EQ(idml::StyleMemoScope::current(), nullptr);
    {
        idml::StyleMemoScope outer(d.model.get());
        idml::StyleMemo* memo = idml::StyleMemoScope::current();
        ASSERT_NE(memo, nullptr);
        const idml::StyleModel sub = by_self(d, "ParagraphStyle/Sub%3aHead");
        EXPECT_EQ(sub.effective_attr("AppliedFont").value, "Minion");
        EXPECT_EQ(memo->chains.size(), 1u);
        EXPECT_EQ(memo->attrs.size(), 1u);
        {
            idml::StyleMemoScope inner(d.model.get());
            EXPECT_EQ(idml::StyleMemoScope::current(), memo);
        }
        EXPECT_EQ(idml::StyleMemoScope::current(), memo);
        // A memo answers from its record; the record is the batch's.
        EXPECT_EQ(sub.effective_attr("AppliedFont").depth, 2);
        std::thread([] { EXPECT_EQ(idml::StyleMemoScope::current(), nullptr); }).join();
    }
    EXPECT_EQ(idml::StyleMemoScope::current(), nullptr);
}
