#pragma once
// The separation preview of the calling thread: which plates are switched off while a spread is
// projected, installed for a scope and nested, with the thread's cached ink table. The
// projection installs it; the swatch resolution and the image separation key read it.

#include <string>
#include <vector>

#include "idml/resources/swatch_inks.h"

namespace idml {

class DocModel;

// The calling thread's state (inactive until a scope installs one).
[[nodiscard]] const SeparationPreview& current_separation_preview();

// Installs a state on the calling thread for its lifetime and restores the one it found; each
// change of scope drops the thread's cached ink table. Lives on one thread, not copyable.
class SeparationPreviewScope {
public:
    explicit SeparationPreviewScope(const SeparationPreview& preview);
    ~SeparationPreviewScope();
    SeparationPreviewScope(const SeparationPreviewScope&) = delete;
    SeparationPreviewScope& operator=(const SeparationPreviewScope&) = delete;

private:
    SeparationPreview saved_;
};

// The document's ink table, kept per thread while a preview is active and for the same model;
// built afresh on every call otherwise. The reference is valid until the next call on this
// thread or the end of the current scope.
[[nodiscard]] const std::vector<InkTableEntry>& cached_ink_table(DocModel& model);

// How often the calling thread built an ink table through cached_ink_table (for tests).
[[nodiscard]] std::size_t ink_table_builds_on_this_thread();

}  // namespace idml
