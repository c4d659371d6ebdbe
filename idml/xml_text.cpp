// Entity decoding and minimal escaping of XML text.
#include "idml/xml_text.h"

#include "svgscene/xml_escape.h"

namespace idml {

std::string xml_unescape(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    // Attribute values and element text share the reference syntax; the reader's decoder is the
    // one place that knows it.
    return svgscene::decode_attribute_value(text);
}

}  // namespace idml

namespace qv {

std::string xml_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace qv
