#pragma once
// The story layout's lists of what in a story is not plain text, keyed by story offset:
// text-variable instances, data-merge placeholders, link sources and destinations, index page
// references. The projection resolves special characters and finds anchors through them.

#include <cstdint>
#include <string>

namespace idml::proxy {

struct TextVariableMark {
    std::uint64_t node = 0;    // the TextVariableInstance element
    std::uint64_t offset = 0;  // where its placeholder stands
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

// A link source spanning text (kind 0) or a point element such as a destination (kind 1).
struct StoryMarker {
    std::int32_t kind = 0;
    std::string self;
    std::string element;  // local element name, e.g. "HyperlinkTextSource"
    std::uint64_t node = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // a point has end == start
};

struct PageReferenceMark {
    std::string self;
    std::int32_t id = 0;
    std::string referenced_topic;
    std::uint64_t node = 0;
    std::uint64_t offset = 0;
};

// A footnote's reference in the story text and the number shown there.
struct FootnoteLayout {
    std::uint64_t index = 0;   // position among the story's footnotes
    std::uint64_t offset = 0;  // story offset of the reference
    std::string reference_marker;
    std::string note_marker;
};

}  // namespace idml::proxy
