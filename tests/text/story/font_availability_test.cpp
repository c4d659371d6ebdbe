// The font resolver's answers recorded in a run's attributes, a document without a resolver,
// and first-baseline model names of frame values.
#include "text/story/font_availability.h"

#include <gtest/gtest.h>

#include "document_ops/text_resources/composite_font_plan.h"
#include "document_ops/text_resources/font_resolver.h"
#include "tests/document_ops/text_resources/fake_font_probe.h"
#include "tests/idml/model/model_test_package.h"

using idml::proxy::FontMatch;
using idml::proxy::ResolvedTextAttrs;

TEST(FontAvailability, ResolverAnswers) {
    const auto after = [](const FontMatch& m) {
        ResolvedTextAttrs r;
        r.font_family = "Minion Pro";
        r.font_style = "Regular";
        idml::proxy::apply_font_match(r, m);
        return r;
    };
    const ResolvedTextAttrs exact = after({1, "Minion Pro", "Regular", false});
    EXPECT_TRUE(exact.substitute_family.empty());
    EXPECT_TRUE(exact.substitute_style.empty());
    const ResolvedTextAttrs same_variant = after({1, "Minion Pro", "Regular", true});
    EXPECT_TRUE(same_variant.substitute_family.empty());
    const ResolvedTextAttrs variant = after({1, "MinionPro", "Regular", true});
    EXPECT_EQ(variant.substitute_family, "MinionPro");
    EXPECT_FALSE(variant.font_substituted);
    const ResolvedTextAttrs substituted = after({2, "Times", "Roman", false});
    EXPECT_EQ(substituted.substitute_family, "Times");
    EXPECT_EQ(substituted.substitute_style, "Roman");
    EXPECT_TRUE(substituted.font_substituted);
    const ResolvedTextAttrs missing = after({3, "", "", false});
    EXPECT_TRUE(missing.font_missing);
    EXPECT_FALSE(missing.font_substituted);
    EXPECT_TRUE(missing.substitute_family.empty());
    const ResolvedTextAttrs other = after({7, "X", "Y", true});
    EXPECT_TRUE(other.substitute_family.empty());
    EXPECT_FALSE(other.font_missing);
}

TEST(FontAvailability, NoResolverLeavesRunsAlone) {
    qv::test::modelfx::Doc d;
    ResolvedTextAttrs r;
    r.font_family = "Nowhere Sans";
    idml::proxy::note_font_status(*d.model, r);
    EXPECT_FALSE(r.font_missing);
    EXPECT_FALSE(r.font_substituted);
    EXPECT_TRUE(r.substitute_family.empty());
}

// The document's resolver behind the model: exact, substituted and missing faces, and runs in a
// composite font left alone.
TEST(FontAvailability, TheDocumentsResolverAnswers) {
    qv::test::modelfx::Doc d;
    qv::test::FakeFontProbe probe;
    idml::FontResolver resolver(&probe);
    d.model->font_resolver = &resolver;
    const struct {
        const char* family;
        const char* style;
        const char* substitute_family;
        const char* substitute_style;
        bool substituted;
        bool missing;
    } cases[] = {{"Serif", "Bold", "", "", false, false},
                 {"Serif", "Black", "Serif", "Regular", true, false},
                 {"Nowhere Sans", "Regular", "", "", false, true},
                 {"", "", "", "", false, true}};
    for (const auto& c : cases) {
        ResolvedTextAttrs r;
        r.font_family = c.family;
        r.font_style = c.style;
        idml::proxy::note_font_status(*d.model, r);
        EXPECT_EQ(r.substitute_family, c.substitute_family) << c.family << c.style;
        EXPECT_EQ(r.substitute_style, c.substitute_style) << c.family << c.style;
        EXPECT_EQ(r.font_substituted, c.substituted) << c.family << c.style;
        EXPECT_EQ(r.font_missing, c.missing) << c.family << c.style;
    }
    ResolvedTextAttrs composite;
    composite.font_family = "Nowhere Sans";
    composite.composite_font_plan = std::make_shared<const idml::CompositeFontPlan>();
    idml::proxy::note_font_status(*d.model, composite);
    EXPECT_FALSE(composite.font_missing);
}

TEST(FontAvailability, FirstBaselineModelNames) {
    EXPECT_EQ(idml::proxy::first_baseline_model("CapHeight"), "cap");
    EXPECT_EQ(idml::proxy::first_baseline_model(""), "ascent");
    EXPECT_EQ(idml::proxy::first_baseline_model("FixedHeight"), "fixed");
    EXPECT_EQ(idml::proxy::first_baseline_model("fixed"), "");
}
