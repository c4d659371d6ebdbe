#pragma once
// The style memo: what run resolution learns about one story of one document model while one
// operation on the story lasts (text preferences, composite font plans, resolved records), the
// thread's slot that holds the installed memo, the designated memo a projector lends its story
// layout, and the scope that installs a memo around one operation.

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "document_ops/text_resources/composite_font_plan.h"
#include "idml/model/doc_model.h"
#include "idml/model/page_item_model.h"
#include "idml/model/text_frame_options.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/text_preferences.h"

namespace idml::proxy {

// A map that belongs to one document-model generation and empties itself when asked under
// another, so a memo that outlives an edit never answers from before it.
template <class Key, class Value>
struct GenerationMap {
    std::uint64_t generation = 0;
    std::map<Key, Value> entries;

    [[nodiscard]] const Value* find(std::uint64_t now, const Key& key) {
        follow(now);
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    void store(std::uint64_t now, const Key& key, Value value) {
        follow(now);
        entries.insert_or_assign(key, std::move(value));
    }
    void reset() {
        entries.clear();
        generation = 0;
    }

private:
    void follow(std::uint64_t now) {
        if (now == generation) return;
        entries.clear();
        generation = now;
    }
};

// A run's resolution by the formatting contexts of its paragraph and run elements (see
// StyleMemo::context_key) and the extra style a span applied.
struct RunAttrsKey {
    std::uint64_t paragraph = 0;
    std::uint64_t character = 0;
    std::string extra_style;
    friend bool operator<(const RunAttrsKey& a, const RunAttrsKey& b) {
        return std::tie(a.paragraph, a.character, a.extra_style) <
               std::tie(b.paragraph, b.character, b.extra_style);
    }
};

// A paragraph's resolution by the contexts of its element and first run and its first
// character's size; the size is compared by its bits so that even a NaN keeps the map's order
// sound.
struct ParaAttrsKey {
    std::uint64_t paragraph = 0;
    std::uint64_t character = 0;
    std::uint64_t size_bits = 0;
    ParaAttrsKey(std::uint64_t p, std::uint64_t c, double size)
        : paragraph(p), character(c), size_bits(std::bit_cast<std::uint64_t>(size)) {}
    friend bool operator<(const ParaAttrsKey& a, const ParaAttrsKey& b) {
        return std::tie(a.paragraph, a.character, a.size_bits) <
               std::tie(b.paragraph, b.character, b.size_bits);
    }
};

struct HandleKey {
    PartNodeRef handle;
    friend bool operator<(const HandleKey& a, const HandleKey& b) {
        return std::tie(a.handle.part, a.handle.node) < std::tie(b.handle.part, b.handle.node);
    }
};

// Borrows the model it is bound to, which must outlive the binding. Lives on one thread: it is
// installed in that thread's slot and never shared; the plans it holds are shared read-only.
struct StyleMemo {
    DocModel* model = nullptr;   // null while unbound
    std::int32_t story_part = -1;
    bool primed = false;
    TextPreferences text_preferences;  // the defaults until primed
    std::vector<std::shared_ptr<const CompositeFontPlan>> font_plans;  // empty until primed
    // The bound model's serial: a memo that outlives its model must not take a new model opened
    // at the same address for its own.
    std::uint64_t model_serial = 0;

    // The caches. `node_keys` holds answers about this story's elements and is emptied each
    // time the memo is installed again for the same story (after an edit a node id may name a
    // changed element); the others are keyed by content and keep their answers for as long as
    // the binding lasts.
    std::map<std::uint64_t, std::uint64_t> node_keys;        // element node id -> context key
    std::map<std::string, std::uint64_t> signature_keys;     // context signature -> context key
    std::map<RunAttrsKey, ResolvedTextAttrs> run_attrs;
    std::map<ParaAttrsKey, ResolvedParaAttrs> para_attrs;
    // Filled by lookups through a const memo, which only ever serves its own thread.
    mutable std::map<std::string, std::shared_ptr<const CompositeFontPlan>> plans_by_family;
    std::map<std::string, bool> grep_checks;  // expression -> compiles
    GenerationMap<HandleKey, TextFrameOptions> frame_options;
    GenerationMap<HandleKey, StoryModel> frame_stories;
    GenerationMap<HandleKey, Rect> frame_bounds;  // a frame's path bounds

    // The context key of an element of the bound story part: elements whose start tags (their
    // attributes as they stand now, edits included) and Properties children read the same share
    // one key, so they share one resolution. 0 for id 0 or an element that cannot be found.
    [[nodiscard]] std::uint64_t context_key(std::uint64_t node);

    // Binds to (model, story part) and forgets everything else.
    void rebind(DocModel* to_model, std::int32_t to_story_part);
    // Reads the document's text preferences and composite font plans once per binding.
    void prime();
    [[nodiscard]] bool bound_to(const DocModel* m, std::int32_t part) const {
        return model != nullptr && model == m && model_serial == m->serial() && story_part == part;
    }
};

// The memo installed on this thread; null when none is.
[[nodiscard]] StyleMemo* installed_style_memo();
// The installed memo when it is bound to this model and story part, primed; null otherwise.
[[nodiscard]] StyleMemo* installed_style_memo_for(DocModel& model, std::int32_t story_part);

// The memo a projector lends this thread's story layout while it lays stories out: installed
// by the scopes opened on this thread in place of one of their own. The guard points the slot
// at `memo` (which must outlive it) and restores the previous value when it ends.
[[nodiscard]] StyleMemo* designated_style_memo();
class DesignatedMemoSwap {
public:
    explicit DesignatedMemoSwap(StyleMemo* memo);
    ~DesignatedMemoSwap();
    DesignatedMemoSwap(const DesignatedMemoSwap&) = delete;
    DesignatedMemoSwap& operator=(const DesignatedMemoSwap&) = delete;

private:
    StyleMemo* previous_;
};

// The same slot without a guard, for callers that hold it across calls of their own: points
// it at `memo` and returns what it held; restore_style_memo puts that back.
StyleMemo* swap_style_memo(StyleMemo* memo);
void restore_style_memo(StyleMemo* previous);
// A new memo, bound to nothing, in one allocation with its shared count.
[[nodiscard]] std::shared_ptr<StyleMemo> make_style_memo();

// Installs a memo on this thread for one operation on one story, unless one is installed
// already (which then stays, and is not removed when this scope ends). It takes the designated
// memo when there is one, else a memo of its own; a memo already bound to this model and story
// keeps everything but its first cache. Ends on the thread that opened it.
class StyleMemoScope {
public:
    StyleMemoScope(DocModel& model, std::int32_t story_part);
    ~StyleMemoScope();
    StyleMemoScope(const StyleMemoScope&) = delete;
    StyleMemoScope& operator=(const StyleMemoScope&) = delete;

    [[nodiscard]] bool installed() const { return installed_; }

private:
    std::unique_ptr<StyleMemo> own_;
    bool installed_ = false;
};

}  // namespace idml::proxy
