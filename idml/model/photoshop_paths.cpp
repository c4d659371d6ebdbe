// Photoshop paths: the containers are found by their signatures, every length read from the
// file is checked against what remains before it is used, and a damaged spot ends the reading
// with what came before it kept.
#include "idml/model/photoshop_paths.h"

#include <algorithm>
#include <cstring>

#include "gfx/byte_reader.h"
#include "gfx/image_resources.h"

namespace idml {
namespace {

constexpr std::size_t kMaxReservedKnots = 4096;

double fixed_8_24(const gfx::Bytes& b, std::uint64_t at) {
    return static_cast<std::int32_t>(b.be32(at)) / 16777216.0;
}

PsdKnot read_knot(const gfx::Bytes& b, std::uint64_t r) {
    PsdKnot k;
    k.before_y = fixed_8_24(b, r + 2);
    k.before_x = fixed_8_24(b, r + 6);
    k.anchor_y = fixed_8_24(b, r + 10);
    k.anchor_x = fixed_8_24(b, r + 14);
    k.after_y = fixed_8_24(b, r + 18);
    k.after_x = fixed_8_24(b, r + 22);
    return k;
}

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

PsdPathSet read_psd_paths(const std::uint8_t* p, std::size_t n) {
    if (p && n >= 2 && p[0] == 0xFF && p[1] == 0xD8) {
        const std::vector<std::uint8_t> resources = jpeg_photoshop_resources(p, n);
        if (resources.empty()) return {};
        return parse_image_resource_blocks(resources.data(), resources.size());
    }
    std::size_t offset = 0, length = 0;
    if (!locate_image_resources(p, n, offset, length)) return {};
    return parse_image_resource_blocks(p + offset, length);
}

void jpeg_photoshop_segments(const std::uint8_t* p, std::size_t n,
                             std::vector<std::pair<std::size_t, std::size_t>>& list,
                             bool first_only) {
    if (!p || n < 4 || p[0] != 0xFF || p[1] != 0xD8) return;
    const gfx::Bytes b{p, n};
    std::size_t i = 2;
    while (i <= n - 4) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const std::uint8_t m = p[i + 1];
        if (m == 0xFF) {
            ++i;
        } else if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
        } else if (m == 0xD9 || m == 0xDA) {
            return;
        } else {
            const std::size_t L = b.be16(i + 2);
            if (L < 2 || L > n || i + 2 > n - L) return;
            if (m == 0xED && L - 2 > 14 && n >= 14 && i + 4 <= n - 14 &&
                std::memcmp(p + i + 4, "Photoshop 3.0\0", 14) == 0) {
                list.emplace_back(i + 18, L - 16);
                if (first_only) return;
            }
            i += 2 + L;
        }
    }
}

std::vector<std::uint8_t> jpeg_photoshop_resources(const std::uint8_t* p, std::size_t n) {
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    jpeg_photoshop_segments(p, n, segments, false);
    std::vector<std::uint8_t> out;
    for (const auto& [offset, length] : segments) out.insert(out.end(), p + offset, p + offset + length);
    return out;
}

bool locate_image_resources(const std::uint8_t* p, std::size_t n, std::size_t& offset,
                            std::size_t& length) {
    offset = 0;
    length = 0;
    if (!p || n < 8) return false;
    const gfx::Bytes b{p, n};
    if (n >= 30 && std::memcmp(p, "8BPS", 4) == 0 && (b.be16(4) == 1 || b.be16(4) == 2)) {
        const std::uint64_t m = b.be32(26);
        if (m <= n && n - m >= 30 && 30 + m <= n - 4) {
            const std::uint64_t r = b.be32(30 + m);
            if (r != 0 && r <= n && 34 + m <= n - r) {
                offset = static_cast<std::size_t>(34 + m);
                length = static_cast<std::size_t>(r);
                return true;
            }
        }
    }
    return tiff_photoshop_resources(p, n, offset, length);
}

bool tiff_photoshop_resources(const std::uint8_t* p, std::size_t n, std::size_t& offset,
                              std::size_t& length) {
    offset = 0;
    length = 0;
    if (!p || n < 8) return false;
    const gfx::Bytes b{p, n};
    bool little = false;
    if (p[0] == 'I' && p[1] == 'I' && b.le16(2) == 42) {
        little = true;
    } else if (!(p[0] == 'M' && p[1] == 'M' && b.be16(2) == 42)) {
        return false;
    }
    auto u16 = [&](std::uint64_t at) { return little ? b.le16(at) : b.be16(at); };
    auto u32 = [&](std::uint64_t at) { return little ? b.le32(at) : b.be32(at); };
    const std::uint64_t o = u32(4);
    if (o > n - 2) return false;
    const std::uint64_t c = u16(o);
    if (12 * c > n || o + 2 > n - 12 * c) return false;
    for (std::uint64_t k = 0; k < c; ++k) {
        const std::uint64_t e = o + 2 + 12 * k;
        if (u16(e) != 34377) continue;
        const std::uint32_t type = u16(e + 2);
        const std::uint64_t count = u32(e + 4);
        if ((type != 1 && type != 7) || count == 0) return false;
        const std::uint64_t at = count > 4 ? u32(e + 8) : e + 8;
        if (count > n || at > n - count) return false;
        offset = static_cast<std::size_t>(at);
        length = static_cast<std::size_t>(count);
        return true;
    }
    return false;
}

PsdPathSet parse_image_resource_blocks(const std::uint8_t* d, std::size_t s) {
    PsdPathSet set;
    gfx::walk_image_resources(d, s, [&](const gfx::ImageResourceBlock& block) {
        if (block.id >= 2000 && block.id <= 2997) {
            std::vector<PsdSubpath> subpaths = parse_psd_path_records(block.data, block.data_size);
            if (!subpaths.empty())
                set.paths.push_back({std::string(reinterpret_cast<const char*>(block.name),
                                                 block.name_size),
                                     static_cast<int>(block.id), std::move(subpaths)});
        } else if (block.id == 2999) {
            set.clipping_path_name = parse_clipping_path_name(block.data, block.data_size);
        }
        return true;
    });
    return set;
}

std::vector<PsdSubpath> parse_psd_path_records(const std::uint8_t* d, std::size_t s) {
    std::vector<PsdSubpath> subpaths;
    if (!d || s < 26) return subpaths;
    const gfx::Bytes b{d, s};
    std::size_t expected = 0;
    for (std::size_t r = 0; r + 26 <= s; r += 26) {
        const std::uint32_t selector = b.be16(r);
        if (selector == 0 || selector == 3) {
            subpaths.push_back({selector == 0, {}});
            expected = b.be16(r + 2);
            subpaths.back().knots.reserve(std::min(expected, kMaxReservedKnots));
        } else if (selector == 1 || selector == 2 || selector == 4 || selector == 5) {
            if (subpaths.empty() || (expected != 0 && subpaths.back().knots.size() >= expected)) {
                subpaths.push_back({selector == 1 || selector == 2, {}});
                expected = 0;
            }
            subpaths.back().knots.push_back(read_knot(b, r));
        }
    }
    subpaths.erase(std::remove_if(subpaths.begin(), subpaths.end(),
                                  [](const PsdSubpath& sp) { return sp.knots.empty(); }),
                   subpaths.end());
    return subpaths;
}

std::string parse_clipping_path_name(const std::uint8_t* d, std::size_t s) {
    if (!d || s < 1) return {};
    const std::size_t length = d[0];
    if (length > s - 1) return {};
    return std::string(reinterpret_cast<const char*>(d + 1), length);
}

PsdPathChoice psd_path_geometry(const PsdPathSet& set, const std::string& requested,
                                bool first_when_unnamed) {
    PsdPathChoice choice;
    if (set.paths.empty()) return choice;
    const std::string& wanted = requested.empty() ? set.clipping_path_name : requested;
    std::size_t index = set.paths.size();
    if (!wanted.empty()) {
        for (std::size_t i = 0; i < set.paths.size() && index == set.paths.size(); ++i)
            if (set.paths[i].name == wanted) index = i;
    } else if (first_when_unnamed) {
        index = 0;
    }
    if (index == set.paths.size()) return choice;
    PathGeometry geometry;
    for (const PsdSubpath& sp : set.paths[index].subpaths) {
        if (sp.knots.size() < 2) continue;
        std::vector<PathPoint> points;
        for (const PsdKnot& k : sp.knots) {
            PathPoint pt;
            pt.anchor = {k.anchor_x, k.anchor_y};
            pt.left = {k.before_x, k.before_y};
            pt.right = {k.after_x, k.after_y};
            points.push_back(std::move(pt));
        }
        geometry.subpaths.push_back(std::move(points));
        geometry.open.push_back(!sp.closed);
        geometry.subpath_nodes.push_back(0);
    }
    if (geometry.subpaths.empty()) return choice;
    choice.found = true;
    choice.name = set.paths[index].name;
    choice.index = static_cast<std::int64_t>(index);
    choice.geometry = std::move(geometry);
    return choice;
}

const PsdPath* PsdPathSet::choose_path(const std::string& name, std::string& reason) const {
    if (paths.empty()) {
        reason = "the placed image carries no Photoshop path at all";
        return nullptr;
    }
    if (!name.empty() && name != "$ID/") {
        for (const PsdPath& p : paths)
            if (p.name == name) return &p;
        const std::string lowered = lower_ascii(name);
        for (const PsdPath& p : paths)
            if (lower_ascii(p.name) == lowered) return &p;
        std::string list;
        for (const PsdPath& p : paths) {
            if (!list.empty()) list += ", ";
            list += "\"" + p.name + "\"";
        }
        reason = "the placed image carries no path named \"" + name + "\" (it has " + list + ")";
        return nullptr;
    }
    if (!clipping_path_name.empty()) {
        for (const PsdPath& p : paths)
            if (p.name == clipping_path_name) return &p;
    } else if (paths.size() == 1) {
        return &paths.front();
    }
    reason = "the wrap names no path (ContourPathName=\"$ID/\") and the image carries " +
             std::to_string(paths.size()) + " of them, none of which it clips with";
    return nullptr;
}

}  // namespace idml
