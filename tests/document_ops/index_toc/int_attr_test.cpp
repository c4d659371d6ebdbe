// The whole-number attribute reader: numbers at the start of the text, and the default for
// absent, empty, non-numeric and out-of-range values.
#include <gtest/gtest.h>

#include "document_ops/index_toc/int_attr.h"
#include "idml/package/preference_authoring.h"

TEST(IntAttr, ReadsOrFallsBack) {
    const struct {
        const char* xml;
        std::int32_t expected;
    } cases[] = {
        {"<E/>", -7},
        {"<E N=\"\"/>", -7},
        {"<E N=\"12\"/>", 12},
        {"<E N=\" -3pt\"/>", -3},
        {"<E N=\"+5\"/>", 5},
        {"<E N=\"4.9\"/>", 4},
        {"<E N=\"x4\"/>", -7},
        {"<E N=\"-\"/>", -7},
        {"<E N=\"2147483647\"/>", 2147483647},
        {"<E N=\"-2147483648\"/>", -2147483647 - 1},
        {"<E N=\"2147483648\"/>", -7},
        {"<E N=\"99999999999999999999999\"/>", -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(idml::int_attr(idml::parse_detached_element(c.xml), "N", -7), c.expected);
    }
}
