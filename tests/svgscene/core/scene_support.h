#pragma once
// Small helpers shared by the scene tests: making scenes and element nodes from text.

#include <string>
#include <string_view>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace svgscene::test {

inline Node element_from(std::string_view markup) {
    Document doc = parse_document(markup);
    Node node = std::move(doc.root.children.at(0));
    return node;
}

inline std::string text_of(const Scene& scene) { return scene.document.root.to_xml(); }

// Records every notification.
struct RecordingObserver : UndoObserver {
    struct Call {
        std::uint64_t serial;
        Direction direction;
        std::set<std::uint64_t> touched;
        int order;
    };
    std::vector<Call> calls;
    int* counter = nullptr;
    void on_applied(const ChangeSet& cs, Direction d, const std::set<std::uint64_t>& t) override {
        calls.push_back({cs.serial, d, t, counter ? (*counter)++ : 0});
    }
};

}  // namespace svgscene::test
