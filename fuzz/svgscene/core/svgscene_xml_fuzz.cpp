// Fuzz target for the XML reader: whatever the bytes, reading must not crash, the untouched tree
// must write back the input byte for byte, and an edit rolled back must give the input again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The first element that has an attribute, searched without recursion.
std::uint64_t first_element_with_attribute(const svgscene::Node& root) {
    std::uint64_t found = 0;
    root.for_each_element([&](const svgscene::Node& n) {
        if (found == 0 && !n.attrs.empty()) found = n.nid;
    });
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    svgscene::Document doc = svgscene::parse_document(text);
    require(doc.root.to_xml() == text);

    svgscene::Scene scene(std::move(doc));
    std::uint64_t id = first_element_with_attribute(scene.document.root);
    if (id == 0) return 0;
    svgscene::Transaction tx = scene.begin("Fuzz");
    const std::string name = scene.find_node(id)->attrs.front().name;
    tx.set_attr(id, name, std::string("a\"'<&\t"));
    const std::string edited = scene.document.root.to_xml();
    require(svgscene::parse_document(edited).root.to_xml() == edited);
    scene.rollback(tx);
    require(scene.document.root.to_xml() == text);
    return 0;
}
