// The per-thread separation-preview state, its scopes and the thread's ink-table cache.
#include "idml/resources/swatch_preview.h"

namespace idml {
namespace {

struct ThreadSlot {
    SeparationPreview preview;
    const DocModel* owner = nullptr;
    std::vector<InkTableEntry> table;
    std::size_t builds = 0;
};

ThreadSlot& slot() {
    thread_local ThreadSlot s;
    return s;
}

void drop_cache(ThreadSlot& s) {
    s.owner = nullptr;
    s.table.clear();
}

}  // namespace

const SeparationPreview& current_separation_preview() { return slot().preview; }

SeparationPreviewScope::SeparationPreviewScope(const SeparationPreview& preview)
    : saved_(slot().preview) {
    ThreadSlot& s = slot();
    s.preview = preview;
    drop_cache(s);
}

SeparationPreviewScope::~SeparationPreviewScope() {
    ThreadSlot& s = slot();
    s.preview = std::move(saved_);
    drop_cache(s);
}

const std::vector<InkTableEntry>& cached_ink_table(DocModel& model) {
    ThreadSlot& s = slot();
    if (s.preview.active && s.owner == &model) return s.table;
    // Build into a local first: building resolves spot colours, which may ask for this table.
    std::vector<InkTableEntry> built = build_ink_table(model);
    ++s.builds;
    s.table = std::move(built);
    s.owner = s.preview.active ? &model : nullptr;
    return s.table;
}

std::size_t ink_table_builds_on_this_thread() { return slot().builds; }

}  // namespace idml
