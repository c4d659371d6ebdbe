#include "text/composer/tab_stop_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/ascii_trim.h"
#include "foundation/c_locale_number.h"
#include "idml/package/new_document/new_document_services.h"

namespace svgscene {
namespace {

// The pieces of `text` between the separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

bool alignment_from_name(const std::string& name, std::int32_t& code) {
    static constexpr std::pair<std::string_view, std::int32_t> kNames[] = {
        {"Left", 0},   {"LeftAlign", 0},   {"Center", 1},    {"CenterAlign", 1},
        {"Right", 2},  {"RightAlign", 2},  {"Character", 3}, {"CharacterAlign", 3}};
    for (const auto& [word, value] : kNames)
        if (name == word) {
            code = value;
            return true;
        }
    return false;
}

bool read_stop(std::string_view piece, AreaTabStop& stop) {
    const std::vector<std::string_view> fields = split(piece, '|');
    if (fields.size() < 2 || fields.size() > 4) return false;
    const std::string position = qv::trim_ascii_whitespace(fields[0]);
    if (position.empty()) return false;
    char* end = nullptr;
    stop.position = qv::strtod_c(position.c_str(), &end);
    if (end != position.c_str() + position.size() || !std::isfinite(stop.position)) return false;
    if (!alignment_from_name(qv::trim_ascii_whitespace(fields[1]), stop.alignment)) return false;
    if (fields.size() >= 3 && !fields[2].empty()) stop.alignment_character = std::string(fields[2]);
    if (fields.size() == 4) stop.leader = std::string(fields[3]);
    return true;
}

}  // namespace

std::string format_tab_stops(const std::vector<AreaTabStop>& stops) {
    static const char* const kNames[] = {"Left", "Center", "Right", "Character"};
    std::string text;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const AreaTabStop& stop = stops[i];
        if (i > 0) text += ';';
        text += idml::format_number_g(stop.position);
        text += '|';
        if (stop.alignment >= 0 && stop.alignment <= 3) text += kNames[stop.alignment];
        text += '|';
        text += stop.alignment_character;
        text += '|';
        text += stop.leader;
    }
    return text;
}

bool parse_tab_stops(const std::string& text, std::vector<AreaTabStop>& out) {
    out.clear();
    std::vector<AreaTabStop> stops;
    for (std::string_view piece : split(text, ';')) {
        if (piece.empty()) continue;
        AreaTabStop stop;
        if (!read_stop(piece, stop)) return false;
        stops.push_back(std::move(stop));
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const AreaTabStop& a, const AreaTabStop& b) { return a.position < b.position; });
    out = std::move(stops);
    return true;
}

}  // namespace svgscene
