#include "document_ops/text_resources/kinsoku_sets.h"

namespace idml {

KinsokuSetDescription resolve_kinsoku_set(DocModel& /*model*/, const std::string& name) {
    KinsokuSetDescription d;
    d.name = name;
    d.key = name;
    d.report = "unknown kinsoku set \"" + name + "\": the built-in rules apply";
    return d;
}

std::vector<std::uint32_t> kinsoku_code_points(const std::string& s) {
    std::vector<std::uint32_t> out;
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        std::size_t len = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0) {
            len = 2;
            cp = c & 0x1Fu;
            min = 0x80;
        } else if (c >= 0xE0 && c < 0xF0) {
            len = 3;
            cp = c & 0x0Fu;
            min = 0x800;
        } else if (c >= 0xF0 && c < 0xF5) {
            len = 4;
            cp = c & 0x07u;
            min = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0u) != 0x80u)
                ok = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3Fu);
        }
        if (ok && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            ok = false;
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace idml
