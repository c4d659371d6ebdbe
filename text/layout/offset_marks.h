#pragma once
// The offset-indexed records of a story layout: text variables, data-merge fields, link and
// destination markers, page references, and the chrome of hidden text, notes, tracked changes
// and conditions, each at its story offset. The projection of story text reads them.

#include <cstdint>
#include <string>

namespace idml::proxy {

struct TextVariableMark {
    std::uint64_t node = 0;
    std::uint64_t offset = 0;
    std::string self;
    std::string name;
    std::string associated_variable;
    std::string result_text;
};

struct MergeFieldMark {
    std::uint64_t node = 0;
    std::uint64_t offset = 0;
    std::string self;
    std::string field;
};

struct StoryMarker {
    std::int32_t kind = 0;  // 0 a span, 1 a point (start == end)
    std::string self;
    std::string element;  // local element name, e.g. "HyperlinkTextSource"
    std::uint64_t node = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

struct PageReferenceMark {
    std::string self;
    std::int32_t id = 0;
    std::string referenced_topic;
    std::uint64_t node = 0;
    std::uint64_t offset = 0;
};

struct TextChromeMark {
    std::uint64_t node = 0;
    std::uint64_t offset = 0;
    std::string color;      // "#rrggbb"
    std::string user_name;  // empty for hidden text
};

struct ChangeSpan {
    std::uint64_t node = 0;  // the Change element
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string color;
    std::string user_name;
};

struct ConditionSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string color;  // the condition's indicator colour
    std::string indicator_method;
    std::string underline_appearance;
    std::string name;
};

}  // namespace idml::proxy
