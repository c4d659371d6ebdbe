#include "idml/package/new_document/new_document_services.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "idml/package/xml_text.h"

namespace idml {

std::string format_number_g(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    for (int precision = 15; precision <= 17; ++precision) {
        const auto written =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        if (written.ec != std::errc()) continue;
        double back = 0;
        const auto read = std::from_chars(buf, written.ptr, back);
        if (read.ec == std::errc() && back == value) return std::string(buf, written.ptr);
    }
    const auto written =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    return std::string(buf, written.ptr);
}

std::string xml_escape_attr(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    append_xml_escaped(out, text, XmlEscapeSet::Attribute);
    return out;
}

std::string xml_attr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + xml_escape_attr(value) + "\"";
}

std::string replace_all(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    std::string::size_type pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

bool is_right_to_left_binding(const std::string& binding) { return binding == "RightToLeft"; }

double page_x_in_spread(bool left_page, double width, bool right_to_left) {
    const double left_to_right = left_page ? -width : 0.0;
    const double x = right_to_left ? -(left_to_right + width) : left_to_right;
    // Adding +0 turns a negative zero into zero, so a page on the spine is written "0".
    return x + 0.0;
}

std::string language_element_text(const std::string& language_name) {
    if (language_name == "$ID/English: UK") {
        return "<Language Self=\"Language/$ID/English%3a UK\" Name=\"$ID/English: UK\" "
               "SingleQuotes=\"\u2018\u2019\" DoubleQuotes=\"\u201C\u201D\" "
               "PrimaryLanguageName=\"$ID/English\" SublanguageName=\"$ID/UK\" Id=\"525\" "
               "HyphenationVendor=\"Hunspell\" SpellingVendor=\"Hunspell\" />";
    }
    return {};
}

}  // namespace idml
