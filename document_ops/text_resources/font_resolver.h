#pragma once
// Font resolution of a document's fonts against the installed ones, as far as the command-line
// render reports it: whether each family and style is there, replaced by another face of the
// family, or missing; and the list of fonts a document uses.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gfx/system_font_probe.h"

namespace idml {

class DocModel;

enum class FontResolutionKind : std::int32_t { exact = 1, substituted = 2, missing = 3 };

struct FontResolution {
    FontResolutionKind kind = FontResolutionKind::missing;
    SystemFontMatch face;  // the face drawn; not found when missing
    // Found under a variant spelling of the names asked for, so the face's names are the ones to
    // shape with; never set while the resolver only probes the names as given.
    bool alias = false;
};

// Borrows the probe (process-wide, never freed). Memoises answers; any thread.
class FontResolver {
public:
    explicit FontResolver(const SystemFontProbe* probe);
    [[nodiscard]] FontResolution resolve(const std::string& family, const std::string& style) const;

private:
    const SystemFontProbe* probe_;
    mutable std::mutex mutex_;
    mutable std::map<std::pair<std::string, std::string>, FontResolution> cache_;
};

struct UsedFont {
    std::string family;
    std::string style;
    bool used_by_text = false;
};

// The fonts of the document's font list and those its stories apply, each family and style
// once, in first-seen order; used_by_text when a story or text style applies it.
[[nodiscard]] std::vector<UsedFont> used_fonts(DocModel& model);

}  // namespace idml
