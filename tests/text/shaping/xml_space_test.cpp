// xml:space inherited down a scene tree.
#include "text/shaping/xml_space.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"
#include "tests/text/shaping/nid_lookup.h"

namespace svgscene {
namespace {

using test::nid_of;

TEST(XmlSpace, PreserveIsInheritedAndOverridden) {
    const Document doc = parse_document(
        "<svg xmlns='http://www.w3.org/2000/svg'>"
        "<text id='plain'><tspan id='inner'>a</tspan></text>"
        "<g xml:space=' PreSERVE\t'><text id='kept'><tspan id='deep'>a  b</tspan></text>"
        "<text id='reset' xml:space='default'><tspan id='under-reset'/></text>"
        "<text id='odd' xml:space='preserved'/></g></svg>");
    struct Case {
        const char* id;
        bool preserve;
    } cases[] = {{"plain", false}, {"inner", false},       {"kept", true}, {"deep", true},
                 {"reset", false}, {"under-reset", false}, {"odd", false}};
    for (const Case& c : cases) {
        const std::uint64_t nid = nid_of(doc.root, c.id);
        ASSERT_NE(nid, 0u) << c.id;
        EXPECT_EQ(xml_space_at(doc.root, nid), c.preserve) << c.id;
    }
    EXPECT_FALSE(xml_space_at(doc.root, 987654));
    Node bare;
    EXPECT_TRUE(xml_space_preserve(bare, true));
    EXPECT_FALSE(xml_space_preserve(bare, false));
}

}  // namespace
}  // namespace svgscene
