#pragma once
// The document's index as plain records: its topics (from the designmap's Index elements) and
// the page references that the stories' PageReference markers make, with the type names that
// decide how many pages a reference covers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace idml {

class DocModel;

// How far a page reference reaches; 0 for an empty or unknown name.
enum PageRefType : std::int32_t {
    kPageRefNone = 0,
    kCurrentPage = 1,
    kToNextStyleChange = 2,
    kToNextUseOfStyle = 3,
    kToEndOfStory = 4,
    kToEndOfDocument = 5,
    kToEndOfSection = 6,
    kForNextNParagraphs = 7,
    kForNextNPages = 8,
    kSuppressPageNumbers = 9,
};

// Exact, case-sensitive names; the empty text for 0 and anything outside 1-9.
[[nodiscard]] PageRefType page_ref_type_from_name(const std::string& name);
[[nodiscard]] const char* page_ref_type_name(PageRefType type);

struct IndexTopic {
    std::string self;
    std::string name;
    std::string sort_order;
    std::int32_t level = 1;                  // 1 directly under its Index
    std::size_t parent = std::size_t(-1);    // position in the topic table; all bits: none
    std::vector<std::size_t> children;
};

struct IndexPageReference {
    std::string self;
    std::string referenced_topic;  // Self of its topic
    PageRefType type = kPageRefNone;
    std::string type_name;         // "CurrentPage" when the attribute is absent
    std::int32_t limit = 0;        // Properties/PageReferenceLimit; 0 when absent or not a number
    std::int32_t id = 0;
    std::string story;             // Self of the story holding the marker
    std::uint64_t node = 0;        // the PageReference element
    std::int32_t part = -1;        // the story's part
};

struct IndexModel {
    std::vector<IndexTopic> topics;  // every index's topics, each before its children
    std::vector<IndexPageReference> page_references;  // stories in designmap order
    std::uint64_t stories_scanned = 0;

    // The first topic with exactly that Self; null for an empty one.
    [[nodiscard]] const IndexTopic* find_topic(const std::string& self) const;
    // The names of the topic and its parents, top level first, joined by "›".
    [[nodiscard]] std::string topic_path(const IndexTopic& topic) const;
};

// The topics, and the page references when asked for. A missing or unparsed designmap gives
// an empty model.
[[nodiscard]] IndexModel read_index_model(DocModel& model, bool with_page_references);

}  // namespace idml
