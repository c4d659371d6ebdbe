#pragma once
// The inks of a document: its Ink elements, its printing plates (the ink table) and the ink
// breakdown of a swatch (which plates print it, at which percent), with the display colour of a
// breakdown under a separation preview. Read by the swatch resolution, the swatch list, the
// Separations Preview palette and the colour commands.

#include <string>
#include <vector>

#include "foundation/percent_decode.h"

namespace idml {

class DocModel;

// One Ink element of Resources/Graphic.xml.
struct InkRecord {
    std::string self;
    std::string name;  // "$ID/" removed
    bool is_process = false;
    bool convert_to_process = false;
    double neutral_density = 0;
    double angle = 0;
    double frequency = 0;
    bool print_ink = true;
};

// One printing plate of the document.
struct InkTableEntry {
    std::string name;
    bool spot = false;
    std::string hex;   // display colour at 100 %
    std::string self;  // the spot Color it comes from; empty for process plates and bare inks
    double density = 0;
};

struct InkComponent {
    std::string ink;
    double percent = 0;
};

struct InkBreakdown {
    std::vector<InkComponent> components;
    bool none = false;
    bool registration = false;
    bool approximated = false;
};

// A separation-preview state: while active, the plates named in `off` are left out.
struct SeparationPreview {
    bool active = false;
    std::vector<std::string> off;

    friend bool operator==(const SeparationPreview& a, const SeparationPreview& b) {
        return a.active == b.active && a.off == b.off;
    }
    friend bool operator!=(const SeparationPreview& a, const SeparationPreview& b) {
        return !(a == b);
    }
};

// The four process inks in plate order.
[[nodiscard]] const std::vector<std::string>& process_ink_names();
[[nodiscard]] bool is_process_ink_name(const std::string& name);

[[nodiscard]] std::vector<InkRecord> read_inks(DocModel& model);
// Process plates, spot colours, then inks without a colour; empty without Resources/Graphic.xml.
[[nodiscard]] std::vector<InkTableEntry> build_ink_table(DocModel& model);

// The display colour of a breakdown, or an empty text with `none` set.
[[nodiscard]] std::string ink_breakdown_rgb(DocModel& model, const InkBreakdown& breakdown,
                                            const std::vector<InkTableEntry>& table,
                                            const SeparationPreview& preview, bool& none);

// Clears `out` and builds the breakdown of a swatch; false when it has none.
bool ink_breakdown(DocModel& model, const std::string& self, InkBreakdown& out);
// Appends to `out`; depths beyond 8 are refused.
bool resolve_ink_breakdown(DocModel& model, const std::string& self, int depth, InkBreakdown& out);

[[nodiscard]] std::string ink_name_from_self(const std::string& ink_self);
// Tokens cut at blanks, tabs, line feeds and carriage returns, each percent-decoded.
[[nodiscard]] std::vector<std::string> split_ink_list(const std::string& text);
using qv::percent_decode;
[[nodiscard]] bool ink_not_switched_off(const SeparationPreview& preview, const std::string& ink);

}  // namespace idml
