// Random transactions against a model of what the text must be: after every commit, rollback,
// undo and redo the serialised text equals the snapshot for that step and the id and parent
// indexes equal a fresh rebuild. Also run under AddressSanitizer.
#include <gtest/gtest.h>

#include <random>

#include "tests/svgscene/index/scene_index_oracle.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::all_ids;
using test::element_from;
using test::text_of;

// The kept indexes equal a rebuild from scratch.
void expect_indexes_current(Scene& scene, const std::string& where) {
    if (!scene.index_valid) return;
    const test::FreshIndexes fresh = test::fresh_indexes(scene);
    ASSERT_EQ(scene.id_index, fresh.ids) << where;
    ASSERT_EQ(scene.parent_index, fresh.parents) << where;
}

// The tree's shape as the text shows it: nesting, kinds and names, with runs of text merged
// (removing an element between two texts leaves one text when read again).
std::string shape(const Node& root) {
    std::string out;
    std::vector<std::pair<const Node*, int>> stack{{&root, 0}};
    int text_depth = -1;  // depth of the text just written, -1 after anything else
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        bool text = n->kind == NodeKind::text;
        if (!(text && text_depth == depth)) {
            out += std::to_string(depth) + ":" + std::to_string(static_cast<int>(n->kind)) + n->name + " ";
        }
        text_depth = text ? depth : -1;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            stack.emplace_back(&*it, depth + 1);
        }
    }
    return out;
}

struct Step {
    std::shared_ptr<ChangeSet> change_set;
    std::string before;
    std::string after;
};

class Model {
public:
    explicit Model(unsigned seed) : rng_(seed) {}

    std::uint64_t pick_id(const Scene& scene) {
        std::vector<std::uint64_t> ids = all_ids(scene);
        if (chance(10)) return std::uniform_int_distribution<std::uint64_t>(0, 400)(rng_);
        return ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(rng_)];
    }
    std::uint64_t number(std::uint64_t hi) {
        return std::uniform_int_distribution<std::uint64_t>(0, hi)(rng_);
    }
    bool chance(int percent) { return number(99) < static_cast<std::uint64_t>(percent); }

    void random_op(Scene& scene, Transaction& tx) {
        static const char* fragments[] = {"<n/>", "<n k='v'>t</n>", "<g><a/><!--c--><b x=\"1\"/></g>",
                                          "<p q=1/>"};
        static const char* names[] = {"x", "y", "a:x", "href", "k", "se:z"};
        switch (number(5)) {
            case 0: {
                Node node = element_from(fragments[number(std::size(fragments) - 1)]);
                if (chance(50)) node.nid = number(60);  // a clash or a free id
                tx.insert(pick_id(scene), number(4), std::move(node));
                break;
            }
            case 1: tx.remove(pick_id(scene)); break;
            case 2: tx.reorder(pick_id(scene), pick_id(scene), number(4)); break;
            case 3:
            case 4: {
                std::optional<std::string> value;
                if (!chance(25)) value = std::to_string(number(3));
                tx.set_attr(pick_id(scene), names[number(std::size(names) - 1)], value);
                break;
            }
            default: {
                Document d = parse_document(chance(50) ? "<v x='1' z=\"2\"/>" : "<v y=3/>");
                tx.set_ordered_attrs(pick_id(scene), d.root.children[0].attrs);
            }
        }
    }

private:
    std::mt19937 rng_;
};

void run_model(unsigned seed, int transactions) {
    Scene scene(parse_document(
        "<?xml version=\"1.0\"?>\r\n<svg a='0'><g x=\"1\"><r/>text<s y='2'/></g><!--c--><t/>"
        "<h><i>implicitly closed</h></svg><u>left open"));
    Model model(seed);
    std::vector<Step> steps;  // the undo stack of the model
    std::size_t done = 0;     // steps[0, done) are applied
    for (int round = 0; round < transactions; ++round) {
        const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round);
        std::uint64_t choice = model.number(9);
        if (choice < 2 && done > 0) {  // undo
            Step& s = steps[--done];
            scene.replay(*s.change_set, Direction::undo);
            ASSERT_EQ(text_of(scene), s.before) << where;
        } else if (choice < 3 && done < steps.size()) {  // redo
            Step& s = steps[done++];
            scene.replay(*s.change_set, Direction::redo);
            ASSERT_EQ(text_of(scene), s.after) << where;
        } else {
            const std::string before = text_of(scene);
            const std::uint64_t revision = scene.revision;
            Transaction tx = scene.begin("Random");
            for (std::uint64_t k = model.number(5); k > 0; --k) {
                model.random_op(scene, tx);
                expect_indexes_current(scene, where);
            }
            ASSERT_EQ(scene.revision - revision, tx.change_set.applied_count) << where;
            const std::string edited = text_of(scene);
            Document reread = parse_document(edited);
            ASSERT_EQ(reread.root.to_xml(), edited) << where;
            ASSERT_EQ(shape(reread.root), shape(scene.document.root)) << where;
            if (model.chance(25)) {
                scene.rollback(tx);
                ASSERT_EQ(text_of(scene), before) << where;
            } else {
                auto& entries = scene.history.entries;
                std::shared_ptr<ChangeSet> newest = entries.empty() ? nullptr : entries.back();
                scene.commit(tx);
                ASSERT_EQ(text_of(scene), edited) << where;
                if (!entries.empty() && entries.back() != newest) {
                    steps.resize(done);
                    steps.push_back({scene.history.entries.back(), before, edited});
                    done = steps.size();
                } else {
                    ASSERT_EQ(edited, before) << where;  // nothing stored means nothing changed
                }
                if (model.chance(10)) scene.truncate_history();
            }
        }
        expect_indexes_current(scene, where);
        ASSERT_FALSE(scene.in_transaction);
    }
    // Unwinding everything gives the original text back.
    while (done > 0) scene.replay(*steps[--done].change_set, Direction::undo);
    if (!steps.empty()) {
        ASSERT_EQ(text_of(scene), steps.front().before);
    }
}

TEST(SceneModel, RandomTransactionsUndoAndRedoToTheSnapshots) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        run_model(seed, 500);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace svgscene
