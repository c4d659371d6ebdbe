#pragma once
// The tolerant XML reader: any byte string becomes a node tree that writes back as it was read.
// Used by the package store for every part, by the projector and by the write-back for snippets.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

// A limit on the memory the trees of one or more parses may take, shared by the parses it is
// handed to. Each node and attribute is charged its size and the text it keeps, as it is built;
// once `used` passes `limit` the parse stops where it is and `exceeded` is set, so that a text
// built to expand many times over in memory is refused before it exhausts it.
struct ParseBudget {
    std::uint64_t limit = 0;
    std::uint64_t used = 0;
    bool exceeded = false;
};

// Parses `text` into a new document. Never fails: malformed markup becomes nodes (text, stray
// end tags, implicitly closed or unclosed elements) and the statistics say how well-formed it was.
[[nodiscard]] Document parse_document(std::string_view text);
// The same within `budget`: when it runs out the document holds only what was read until then
// (the caller must not use it as the text's tree) and `budget.exceeded` is set.
[[nodiscard]] Document parse_document(std::string_view text, ParseBudget& budget);

// Adds one element of kind "other" to the document's name statistics.
void count_other_name(Document& document, std::string_view local);

// The working state of one parse. Lives for one call of parse_document; `source` is borrowed
// from that call's argument.
class XmlReader {
public:
    explicit XmlReader(std::string_view source, ParseBudget* budget = nullptr);
    Document run();

private:
    Node& append(NodeKind kind);
    void read_markup();
    void read_leaf(NodeKind kind, std::size_t end);
    void read_end_tag();
    void read_start_tag();
    void close_element(std::string_view name, std::size_t end);
    std::size_t parse_attributes(std::size_t begin, std::size_t end, std::vector<Attribute>& out);
    // Charges `bytes` to the budget; when it runs out, the rest of the text is left unread.
    void charge(std::uint64_t bytes);

    ParseBudget* budget_ = nullptr;

    std::string_view source_;
    std::size_t pos_ = 0;
    Document document_;
    std::uint64_t next_id_ = 1;
    // Closes the open elements from `level` up (the innermost first), giving each its staged
    // children in a vector of exactly their number.
    void close_open_from(std::size_t level);

    std::vector<Node*> open_;  // open elements, the root at the bottom
    // The children read so far of each open element, by its level in open_. A child vector
    // grown one node at a time holds up to twice the room it needs and moves its nodes at every
    // growth; these vectors keep their room from element to element instead.
    std::vector<std::vector<Node>> staged_;
    // Local name -> its slot in other_names, looked up without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> other_name_slots_;
};

}  // namespace svgscene
