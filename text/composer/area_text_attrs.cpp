// Kinsoku and layout-grid attribute texts. Numbers are read and written in the C locale, and
// every integer is read with saturation so that no text can make a conversion undefined.
#include "text/composer/area_text_attrs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/c_locale_number.h"
#include "foundation/number_conversion.h"
#include "text/composer/area_json_reader.h"
#include "text/composer/area_text_codecs.h"
#include "text/story/story_numbers.h"

namespace svgscene {
namespace {

// The "k=value" pieces of a ";"-separated text, in order.
template <typename Fn>
void for_each_piece(const std::string& text, Fn fn) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (piece.size() >= 2 && piece[1] == '=') fn(piece[0], piece.substr(2));
        start = end + 1;
    }
}

}  // namespace

void append_code_point_list(std::string& text, char letter,
                            const std::shared_ptr<const CodePointSet>& set) {
    if (!set || set->empty()) return;
    text += ';';
    text += letter;
    text += '=';
    char buffer[16];
    for (std::size_t k = 0; k < set->size(); ++k) {
        if (k > 0) text += ',';
        std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>((*set)[k]));
        text += buffer;
    }
}

std::shared_ptr<const CodePointSet> parse_code_point_list(const std::string& value) {
    CodePointSet points;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos) end = value.size();
        const std::string piece = value.substr(start, end - start);
        if (!piece.empty()) {
            char* stop = nullptr;
            errno = 0;
            const unsigned long v = std::strtoul(piece.c_str(), &stop, 16);
            // A value beyond Unicode would be cut by the 32-bit store into another character.
            if (stop == piece.c_str() + piece.size() && errno == 0 && v != 0 && v <= 0x10FFFF)
                points.push_back(static_cast<std::uint32_t>(v));
        }
        start = end + 1;
    }
    if (points.empty()) return nullptr;
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return std::make_shared<const CodePointSet>(std::move(points));
}

std::string encode_kinsoku_spec(const KinsokuSpec& spec) {
    auto empty = [](const std::shared_ptr<const CodePointSet>& s) { return !s || s->empty(); };
    if (empty(spec.no_begin) && empty(spec.no_end) && empty(spec.no_separate) && empty(spec.hanging))
        return {};
    std::string text = "t=" + std::to_string(spec.type) + ";h=" + std::to_string(spec.hang_type) +
                       ";b=" + (spec.bunri_kinshi ? "1" : "0") + ";r=" + (spec.rensuuji ? "1" : "0") +
                       ";s=" + (spec.ideographic_space_is_space ? "1" : "0");
    append_code_point_list(text, 'B', spec.no_begin);
    append_code_point_list(text, 'E', spec.no_end);
    append_code_point_list(text, 'S', spec.no_separate);
    append_code_point_list(text, 'H', spec.hanging);
    return text;
}

bool decode_kinsoku_spec(const std::string& text, KinsokuSpec& out) {
    if (text.empty()) return false;
    KinsokuSpec spec;
    for_each_piece(text, [&](char key, const std::string& value) {
        switch (key) {
            case 't': spec.type = idml::proxy::leading_int32(value); break;
            case 'h': spec.hang_type = idml::proxy::leading_int32(value); break;
            case 'b': spec.bunri_kinshi = value != "0"; break;
            case 'r': spec.rensuuji = value != "0"; break;
            case 's': spec.ideographic_space_is_space = value != "0"; break;
            case 'B': spec.no_begin = parse_code_point_list(value); break;
            case 'E': spec.no_end = parse_code_point_list(value); break;
            case 'S': spec.no_separate = parse_code_point_list(value); break;
            case 'H': spec.hanging = parse_code_point_list(value); break;
            default: break;
        }
    });
    if (spec.type < 0 || spec.type > 3) spec.type = 0;
    if (spec.hang_type < 0 || spec.hang_type > 2) spec.hang_type = 0;
    out = spec;
    return true;
}

std::string encode_hyphen_exceptions(const HyphenExceptionMap& exceptions) {
    if (exceptions.empty()) return {};
    std::string json = "{";
    for (const auto& [word, positions] : exceptions) {
        if (json.size() > 1) json += ',';
        json += '"';
        json += json_escape(word);
        json += "\":[";
        for (std::size_t k = 0; k < positions.size(); ++k) {
            if (k > 0) json += ',';
            json += std::to_string(positions[k]);
        }
        json += ']';
    }
    json += '}';
    return base64_encode(json);
}

namespace {

// One "[n,n,...]" list of break positions; digits only, each within 32 bits.
bool read_positions(AreaJsonReader& reader, std::vector<std::uint64_t>& positions) {
    positions.clear();
    if (!reader.take('[')) return false;
    if (reader.take(']')) return true;
    std::string digits;
    do {
        if (!reader.read_digits(digits)) return false;
        errno = 0;
        const unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
        // A longer number would be cut by a 32-bit store into some other position.
        if (errno == ERANGE || v > 0xFFFFFFFFull) return false;
        positions.push_back(v);
    } while (reader.take(','));
    return reader.take(']');
}

}  // namespace

std::shared_ptr<const HyphenExceptionMap> decode_hyphen_exceptions(const std::string& text) {
    if (text.empty()) return nullptr;
    std::string json;
    if (!base64_decode(text, json)) return nullptr;
    AreaJsonReader reader(json);
    if (!reader.take('{')) return nullptr;
    HyphenExceptionMap map;
    if (!reader.take('}')) {
        std::string word;
        std::vector<std::uint64_t> positions;
        do {
            if (!reader.read_string(word) || !reader.take(':') || !read_positions(reader, positions))
                return nullptr;
            map[word] = positions;
        } while (reader.take(','));
        if (!reader.take('}')) return nullptr;
    }
    return std::make_shared<const HyphenExceptionMap>(std::move(map));
}

int grid_alignment_code(int value) { return value >= 1 && value <= 6 ? value : 0; }

std::string encode_layout_grid(const AreaLayoutGrid& grid) {
    if (!grid.on || !(grid.c > 0) || !(grid.l > 0) || !(grid.e > 0)) return {};
    qv::CLocaleScope c_locale;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "c=%.6g;l=%.6g;e=%.6g;a=%d", grid.c, grid.l, grid.e,
                  static_cast<int>(grid.a));
    return buffer;
}

bool decode_layout_grid(const std::string& text, AreaLayoutGrid& out) {
    double c = 0;
    double l = 0;
    double e = 0;
    int a = 0;
    for_each_piece(text, [&](char key, const std::string& value) {
        const double v = qv::strtod_c(value.c_str(), nullptr);
        switch (key) {
            case 'c': c = v; break;
            case 'l': l = v; break;
            case 'e': e = v; break;
            case 'a': a = grid_alignment_code(qv::truncate_to_int32(v)); break;
            default: break;
        }
    });
    // An infinite size would reach the composer's measurements; it leaves the grid off.
    auto usable = [](double v) { return v > 0 && std::isfinite(v); };
    if (!usable(c) || !usable(l) || !usable(e)) return false;
    out = AreaLayoutGrid{true, c, l, e, a};
    return true;
}

}  // namespace svgscene
