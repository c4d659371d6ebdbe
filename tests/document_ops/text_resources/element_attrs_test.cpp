// The truth-value and text attribute readers: only an absent attribute takes the default.
#include <gtest/gtest.h>

#include "document_ops/text_resources/element_attrs.h"
#include "idml/package/preference_authoring.h"

TEST(ElementAttrs, DefaultsOnlyForAbsentAttributes) {
    const struct {
        const char* xml;
        bool flag_with_true_default;
        bool flag_with_false_default;
        const char* text;
    } cases[] = {
        {"<E/>", true, false, "dflt"},
        {"<E A=\"true\"/>", true, true, "true"},
        {"<E A=\"True\"/>", false, false, "True"},
        {"<E A=\"\"/>", false, false, ""},
        {"<E A=\"1\"/>", false, false, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const svgscene::Node e = idml::parse_detached_element(c.xml);
        EXPECT_EQ(idml::bool_attr(e, "A", true), c.flag_with_true_default);
        EXPECT_EQ(idml::bool_attr(e, "A", false), c.flag_with_false_default);
        EXPECT_EQ(idml::string_attr(e, "A", "dflt"), c.text);
    }
}
