// Tests and rewrites of IDML reference texts.
#include "idml/package/reference_text.h"

namespace idml {

bool is_null_ref(const std::string& value) { return value == "n"; }

bool has_id_prefix(const std::string& text) {
    return text.size() > 3 && text.compare(0, 4, "$ID/") == 0;
}

std::string escape_style_name(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ':')
            out += "%3a";
        else
            out += c;
    }
    return out;
}

}  // namespace idml
