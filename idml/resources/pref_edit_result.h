#pragma once
// The outcome of a preference edit (grids, CJK grids, named grids): committed, refused with a
// text, or a no-op that stored no undo step.

#include <string>

namespace idml {

struct PrefEditResult {
    bool ok = false;     // the edit was committed as one undo step
    std::string error;   // the refusal text, or the note of a no-op
    std::string label;   // the undo label of the committed or no-op edit
    bool noop = false;   // nothing needed to change

    [[nodiscard]] static PrefEditResult refused(std::string text) {
        PrefEditResult r;
        r.error = std::move(text);
        return r;
    }
};

}  // namespace idml
