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

// Parses `text` into a new document. Never fails: malformed markup becomes nodes (text, stray
// end tags, implicitly closed or unclosed elements) and the statistics say how well-formed it was.
[[nodiscard]] Document parse_document(std::string_view text);

// Adds one element of kind "other" to the document's name statistics.
void count_other_name(Document& document, std::string_view local);

// The working state of one parse. Lives for one call of parse_document; `source` is borrowed
// from that call's argument.
class XmlReader {
public:
    explicit XmlReader(std::string_view source);
    Document run();

private:
    Node& append(NodeKind kind);
    void read_markup();
    void read_leaf(NodeKind kind, std::size_t end);
    void read_end_tag();
    void read_start_tag();
    void close_element(std::string_view name, std::size_t end);
    std::size_t parse_attributes(std::size_t begin, std::size_t end, std::vector<Attribute>& out);

    std::string_view source_;
    std::size_t pos_ = 0;
    Document document_;
    std::uint64_t next_id_ = 1;
    std::vector<Node*> open_;  // open elements, the root at the bottom
    // Local name -> its slot in other_names, looked up without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> other_name_slots_;
};

}  // namespace svgscene
