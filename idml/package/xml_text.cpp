// Entity decoding and minimal escaping of XML text.
#include "idml/package/xml_text.h"

#include "svgscene/core/xml_escape.h"

namespace idml {

std::string xml_unescape(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    // Attribute values and element text share the reference syntax; the reader's decoder is the
    // one place that knows it.
    return svgscene::decode_attribute_value(text);
}

void append_xml_escaped(std::string& out, std::string_view text, XmlEscapeSet set) {
    for (char c : text) {
        const char* ref = nullptr;
        switch (c) {
            case '&': ref = "&amp;"; break;
            case '<': ref = "&lt;"; break;
            case '>': ref = "&gt;"; break;
            case '"': ref = set != XmlEscapeSet::Markup ? "&quot;" : nullptr; break;
            case '\'':
                ref = set == XmlEscapeSet::Attribute || set == XmlEscapeSet::Entities ? "&apos;"
                                                                                      : nullptr;
                break;
            case '\t': ref = set == XmlEscapeSet::Attribute ? "&#x9;" : nullptr; break;
            case '\n': ref = set == XmlEscapeSet::Attribute ? "&#xA;" : nullptr; break;
            case '\r': ref = set == XmlEscapeSet::Attribute ? "&#xD;" : nullptr; break;
            default:
                // XML cannot carry the other C0 controls at all: one pasted into a name would
                // make the whole part unreadable to every other reader.
                if (set == XmlEscapeSet::Attribute && static_cast<unsigned char>(c) < 0x20)
                    ref = "\xEF\xBF\xBD";
                break;
        }
        if (ref) out += ref;
        else out += c;
    }
}

}  // namespace idml

namespace qv {

std::string xml_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    idml::append_xml_escaped(out, text, idml::XmlEscapeSet::MarkupAndQuote);
    return out;
}

std::string xml_escape_entities(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    idml::append_xml_escaped(out, text, idml::XmlEscapeSet::Entities);
    return out;
}

}  // namespace qv
