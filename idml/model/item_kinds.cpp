// Item kinds by element name, the page-item and placed-graphic element names, and the token
// pairs of a page's OverrideList.
#include <array>
#include <string_view>

#include "idml/model/page_item_model.h"

namespace idml {

std::int32_t item_kind_of(const std::string& name) {
    if (name == "Rectangle") return kRectangleItem;
    if (name == "Oval") return kOvalItem;
    if (name == "Polygon") return kPolygonItem;
    if (name == "GraphicLine") return kGraphicLineItem;
    if (name == "TextFrame") return kTextFrameItem;
    if (name == "Group") return kGroupItem;
    if (name == "Image" || name == "EPS" || name == "PDF" || name == "WMF" ||
        name == "ImportedPage")
        return kImageItem;
    return kUnknownItem;
}

std::string item_kind_name(std::int32_t kind) {
    static const std::array<const char*, 7> names = {"Rectangle", "Oval",  "Polygon", "GraphicLine",
                                                     "TextFrame", "Group", "Image"};
    if (kind < 0 || kind >= static_cast<std::int32_t>(names.size())) return "Unknown";
    return names[static_cast<std::size_t>(kind)];
}

bool is_page_item_element(const std::string& name) {
    static const std::array<std::string_view, 17> others = {
        "Button",         "CheckBox",         "ComboBox",  "ListBox",   "RadioButton",
        "TextBox",        "SignatureField",   "MultiStateObject", "MediaItem", "Movie",
        "Sound",          "FormField",        "HtmlItem",  "EndnoteTextFrame", "SplineItem",
        "GraphicFrame",   "EPSText"};
    if (item_kind_of(name) != kUnknownItem) return true;
    for (std::string_view other : others) {
        if (name == other) return true;
    }
    return false;
}

bool is_placed_graphic_name(const std::string& name) {
    return name == "Image" || name == "PDF" || name == "EPS" || name == "SVG" ||
           name == "ImportedPage" || name == "PICT" || name == "WMF";
}

TokenPairs parse_token_pairs(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        if (i > start) tokens.emplace_back(text, start, i - start);
    }
    TokenPairs pairs;
    for (std::size_t t = 0; t < tokens.size(); t += 2)
        pairs.emplace_back(tokens[t], t + 1 < tokens.size() ? tokens[t + 1] : std::string());
    return pairs;
}

std::string join_token_pairs(const TokenPairs& pairs) {
    std::string out;
    for (const auto& [first, second] : pairs) {
        if (first.empty() && second.empty()) continue;
        if (!out.empty()) out += ' ';
        out += first;
        if (!second.empty()) {
            out += ' ';
            out += second;
        }
    }
    return out;
}

}  // namespace idml
