// Fuzz target for edits of hostile documents: the input is XML text, then a 0xFF byte, then
// bytes that drive transactions (insert, remove, reorder, set_attr, set_ordered_attrs) that are
// committed or rolled back. The indexes must always equal a fresh rebuild, and undoing and
// redoing every stored change set must give back exactly the text of each step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/index/scene_index_oracle.h"

namespace {

using svgscene::Node;
using svgscene::Scene;
using svgscene::test::all_ids;

void require(bool condition) {
    if (!condition) std::abort();
}

void require_indexes_current(Scene& scene) {
    if (!scene.index_valid) return;
    const svgscene::test::FreshIndexes fresh = svgscene::test::fresh_indexes(scene);
    require(fresh.ids == scene.id_index && fresh.parents == scene.parent_index);
}

class OpReader {
public:
    explicit OpReader(std::string_view bytes) : bytes_(bytes) {}
    bool more() const { return pos_ < bytes_.size(); }
    std::uint8_t byte() { return more() ? static_cast<std::uint8_t>(bytes_[pos_++]) : 0; }
    std::string_view take(std::size_t n) {
        std::string_view s = bytes_.substr(pos_, n);
        pos_ += s.size();
        return s;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void random_op(Scene& scene, svgscene::Transaction& tx, OpReader& in) {
    std::vector<std::uint64_t> ids = all_ids(scene);
    auto pick = [&] {
        std::uint8_t b = in.byte();
        return b == 255 ? std::uint64_t{0} : ids[b % ids.size()];
    };
    switch (in.byte() % 5) {
        case 0: {
            svgscene::Document part = svgscene::parse_document(in.take(in.byte() % 8));
            Node node = std::move(part.root);
            node.kind = svgscene::NodeKind::element;
            node.name = "n";
            node.tail = ">";
            node.raw_end_tag = "</n>";
            node.nid = in.byte() % 40;
            tx.insert(pick(), in.byte(), std::move(node));
            break;
        }
        case 1: tx.remove(pick()); break;
        case 2: tx.reorder(pick(), pick(), in.byte()); break;
        case 3: {
            static const char* names[] = {"x", "a:x", "id", "se:q", "href", "b"};
            std::uint8_t b = in.byte();
            std::optional<std::string> value;
            if (b & 1) value = std::string(1, static_cast<char>('0' + b % 3));
            tx.set_attr(pick(), names[(b >> 1) % 6], value);
            break;
        }
        default: {
            svgscene::Document d = svgscene::parse_document("<v x='1' y=2 z/>");
            std::vector<svgscene::Attribute> attrs = d.root.children[0].attrs;
            attrs.resize(in.byte() % 4);
            tx.set_ordered_attrs(pick(), std::move(attrs));
        }
    }
}

// Every step is checked against the whole tree (its text, its indexes rebuilt from scratch), so
// an input costs its text's size times its number of steps: a large document with a long op
// stream ran for many seconds and held a text per step. Beyond these sizes an input finds
// nothing a shorter one would not, so the rest of it is left unread.
constexpr std::size_t kMaxText = std::size_t{64} << 10;
constexpr std::size_t kMaxOps = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xff');
    const std::string_view text = input.substr(0, std::min(split, kMaxText));
    OpReader in(split == std::string_view::npos ? std::string_view()
                                                : input.substr(split + 1, kMaxOps));

    Scene scene(svgscene::parse_document(text));
    require(scene.document.root.to_xml() == text);
    struct Step {
        std::shared_ptr<svgscene::ChangeSet> change_set;
        std::string before, after;
    };
    std::vector<Step> steps;
    while (in.more()) {
        const std::string before = scene.document.root.to_xml();
        svgscene::Transaction tx = scene.begin("Fuzz");
        for (int k = in.byte() % 6; k > 0 && in.more(); --k) {
            random_op(scene, tx, in);
            require_indexes_current(scene);
        }
        const std::string edited = scene.document.root.to_xml();
        if (in.byte() & 1) {
            scene.rollback(tx);
            require(scene.document.root.to_xml() == before);
        } else {
            auto& entries = scene.history.entries;
            auto newest = entries.empty() ? nullptr : entries.back();
            scene.commit(tx);
            if (!entries.empty() && entries.back() != newest) {
                steps.push_back({entries.back(), before, edited});
            } else {
                require(edited == before);
            }
        }
        require_indexes_current(scene);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        scene.replay(*it->change_set, svgscene::Direction::undo);
        require(scene.document.root.to_xml() == it->before);
        require_indexes_current(scene);
    }
    for (const Step& step : steps) {
        scene.replay(*step.change_set, svgscene::Direction::redo);
        require(scene.document.root.to_xml() == step.after);
        require_indexes_current(scene);
    }
    return 0;
}
