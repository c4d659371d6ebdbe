// The document's hyphenation exceptions: keys and tilde positions in bytes, later lists and
// elements replacing earlier ones, what a frame's words pick out of them.
#include "text/story/hyphen_exceptions.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/composer/area_text_attrs.h"
#include "text/layout/story_layout.h"

namespace fx = qv::test::modelfx;
using idml::proxy::HyphenExceptions;

namespace {

using Positions = HyphenExceptions::mapped_type;

std::shared_ptr<const HyphenExceptions> read_with(const std::string& elements) {
    fx::Doc doc(fx::with("designmap.xml", fx::designmap(elements)));
    return idml::proxy::read_hyphen_exceptions(*doc.model);
}

std::string element(const std::string& name, const std::string& added,
                    const std::string& removed = "") {
    std::string e = "\t<HyphenationException Self=\"he" + name + "\" Name=\"" + name + "\"";
    if (!added.empty()) e += " AddedExceptions=\"" + added + "\"";
    if (!removed.empty()) e += " RemovedExceptions=\"" + removed + "\"";
    return e + "/>\n";
}

}  // namespace

TEST(HyphenExceptions, KeysAndTildePositions) {
    const auto map = read_with(element("English", "hy~phen~ation\tRe~cord  ~~ab~~c ~~~ x~") +
                               element("German", "\xC3\x9C" "ber~gang"));
    ASSERT_TRUE(map);
    const HyphenExceptions expected = {
        {"hyphenation", Positions{2, 6}},
        {"record", Positions{2}},
        {"abc", Positions{2}},
        {"x", Positions{1}},
        // Only ASCII capitals are lowered; positions count bytes.
        {"\xC3\x9C" "bergang", Positions{5}},
    };
    EXPECT_EQ(*map, expected);
}

TEST(HyphenExceptions, LaterListsAndElementsReplaceEarlierOnes) {
    const auto map = read_with(element("English", "aa~bb cc~dd", "AA~BB") +
                               element("French", "ee~ff") + element("German", "CC~D~D"));
    ASSERT_TRUE(map);
    const HyphenExceptions expected = {
        {"aabb", Positions{}},        // removed by the same element's second list
        {"ccdd", Positions{2, 3}},    // replaced by a later element, whatever its language
        {"eeff", Positions{2}},
    };
    EXPECT_EQ(*map, expected);
}

TEST(HyphenExceptions, NothingListedGivesNoMap) {
    EXPECT_EQ(read_with(""), nullptr);
    EXPECT_EQ(read_with(element("English", "~~ ~")), nullptr);
    EXPECT_EQ(read_with("\t<Other AddedExceptions=\"a~b\"/>\n"), nullptr);
}

TEST(HyphenExceptions, AFramePicksTheExceptionsOfItsWords) {
    idml::proxy::StoryLayout layout;
    idml::proxy::FrameText frame;
    frame.text = "The HYPHENATION of\t\xC3\x9C" "bergang and \xC3\xBC" "bergang";
    EXPECT_TRUE(idml::proxy::frame_hyphen_exception_map(layout, frame).empty());

    layout.hyphen_exceptions = std::make_shared<const HyphenExceptions>(HyphenExceptions{
        {"hyphenation", Positions{2, 6}}, {"\xC3\x9C" "bergang", Positions{5}},
        {"unused", Positions{2}}});
    const HyphenExceptions expected = {{"hyphenation", Positions{2, 6}},
                                       {"\xC3\x9C" "bergang", Positions{5}}};
    EXPECT_EQ(idml::proxy::frame_hyphen_exception_map(layout, frame), expected);

    // The frame's attribute text carries exactly those words.
    const auto decoded =
        svgscene::decode_hyphen_exceptions(idml::proxy::frame_hyphen_exceptions(layout, frame));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, expected);

    frame.text = "no exceptions here";
    EXPECT_TRUE(idml::proxy::frame_hyphen_exception_map(layout, frame).empty());
    EXPECT_TRUE(idml::proxy::frame_hyphen_exceptions(layout, frame).empty());
}
