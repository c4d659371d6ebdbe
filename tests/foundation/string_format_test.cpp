#include "foundation/string_format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/display_format.h"
#include "foundation/ns_log.h"

using ns::FormatArg;
using ns::stringWithFormat;

TEST(StringFormat, ConversionsRenderEveryArgumentKind) {
    int object = 0;
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        std::string text;
    };
    const Case cases[] = {
        {"%d%%", {42}, "42%"},
        {"abc%", {}, "abc"},
        {"abc%5.", {1}, "abc"},
        {"%s", {7}, "(?)"},
        {"%@", {}, "0"},
        {"%s", {}, "(?)"},
        {"%5.2f|%-4d|", {3.14159, 7}, " 3.14|7   |"},
        {"%lu %zu %llu", {5u, 6ul, 7ull}, "5 6 7"},
        {"%d", {-2.7}, "-2"},
        {"%x", {-1}, "ffffffffffffffff"},
        {"%u", {-2.7}, "18446744073709551614"},
        {"%d", {18446744073709551615ull}, "-1"},
        {"%*d", {6, 42}, "    42"},
        {"%*d|", {-6, 42}, "42    |"},
        {"%.*s", {3, "abcdef"}, "abc"},
        {"%b %d", {1, 2}, "%b 2"},
        {"%5b", {1}, "%5b"},
        {"%qd", {9}, "9"},
        {"%@|%@|%@|%@|%@", {"t", 2.5, 3u, -4, &object}, "t|2.5|3|-4|<ptr>"},
        {"%@", {0.1 + 0.2}, "0.30000000000000004"},
        {"%-8@|", {"ab"}, "ab      |"},
        {"%8@|", {12}, "      12|"},
        {"%.2@", {"abcdef"}, "ab"},
        {"%05s|", {"ab"}, "   ab|"},
        {"%c%c", {65, 0}, "A"},
        {"%e", {1500.0}, "1.500000e+03"},
        {"%g %G", {0.0001, 1e20}, "0.0001 1E+20"},
        {"%f", {2}, "2.000000"},
        {"%s", {static_cast<const char*>(nullptr)}, "(null)"},
        {"%n%d", {1, 2}, "%n2"},
        {"%#o %+d % d", {8, 5, 5}, "010 +5  5"},
        {"%#d %+u", {5, 5u}, "5 5"},  // flags C leaves undefined for these are dropped
    };
    for (const Case& c : cases) EXPECT_EQ(stringWithFormat(c.format, c.args), c.text) << c.format;
    EXPECT_EQ(stringWithFormat(nullptr, std::vector<FormatArg>{}), "");
}

TEST(StringFormat, OneDirectiveIsCutAt511Bytes) {
    std::string long_text(600, 'x');
    EXPECT_EQ(stringWithFormat("%@", long_text), std::string(511, 'x'));
    EXPECT_EQ(stringWithFormat("<%s>", long_text), "<" + std::string(511, 'x') + ">");
    // Widths far beyond the cap keep the cut and never overflow printf's int arithmetic.
    EXPECT_EQ(stringWithFormat("%99999999999999999999d", 42), std::string(511, ' '));
    EXPECT_EQ(stringWithFormat("%-2000000000d|", 42), "42" + std::string(509, ' ') + "|");
    EXPECT_EQ(stringWithFormat("%0*d", 600, -42), "-" + std::string(510, '0'));
    EXPECT_EQ(stringWithFormat("%*@", 700, "ab"), std::string(511, ' '));
    std::string precise = stringWithFormat("%.2000000000f", 0.5);
    EXPECT_EQ(precise.size(), 511u);
    EXPECT_EQ(precise.substr(0, 4), "0.50");
}

TEST(StringFormat, TaggedArgumentsFollowTheirType) {
    int object = 0;
    const char* none = nullptr;
    std::string text = "s";
    std::vector<FormatArg> args{FormatArg(-3), FormatArg(3L), FormatArg(4u), FormatArg(std::size_t{5}),
                                FormatArg(1.5f), FormatArg(text), FormatArg(none), FormatArg(&object)};
    std::vector<std::int32_t> kinds;
    for (const FormatArg& a : args) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{FormatArg::Int, FormatArg::Int, FormatArg::UInt, FormatArg::UInt,
                                                FormatArg::Double, FormatArg::Text, FormatArg::Text,
                                                FormatArg::Pointer}));
    EXPECT_EQ(args[0].int_value, -3);
    EXPECT_EQ(args[6].string_value, "(null)");
    EXPECT_EQ(stringWithFormat("%@ and %d", std::string("one"), 2), "one and 2");
}

TEST(StringFormat, ByteCountsUseThousands) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {{0, "0 bytes"},           {1, "1 byte"},      {999, "999 bytes"},
                          {-5, "-5 bytes"},         {1000, "1 KB"},     {1234567, "1.2 MB"},
                          {10000000000000000, "10000.0 TB"}};
    for (const Case& c : cases) EXPECT_EQ(ns::format_byte_count(c.bytes), c.text) << c.bytes;
}

TEST(StringFormat, DatesFollowThePattern) {
    struct Case {
        double seconds;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {0, "yyyy-MM-dd", "2001-01-01"},
        {0, "yy", "01"},
        {0, "'at' H:mm", "at 0:00"},
        {3600 * 25 + 61.9, "yyyy-MM-dd'T'HH:mm:ss", "2001-01-02T01:01:01"},
        {0, "d''M 'xyz' Q 'open", "11 xyz Q open"},
    };
    for (const Case& c : cases) EXPECT_EQ(ns::format_date(c.seconds, c.pattern, true), c.text) << c.pattern;
    EXPECT_GT(ns::date_now(), 7e8);  // after 2023
}

TEST(StringFormat, LogLinesGoToTheInstalledHook) {
    std::vector<std::string> lines;
    ns::set_log_hook([&lines](const std::string& line) { lines.push_back(line); });
    ns::NSLog("plain");
    ns::NSLog("%@ = %d", "count", 3);
    ns::NSLogWithString("file %@", "a.idml");
    ns::set_log_hook(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"plain", "count = 3", "file a.idml"}));

    testing::internal::CaptureStderr();
    ns::NSLog(std::string("to stderr"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Quorvel] to stderr\n");
}
