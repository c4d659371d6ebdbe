#pragma once
// Well-formedness of projected text read by expat, an XML reader independent of ours: the
// error text, empty when the text parses.

#include <expat.h>

#include <string>

namespace qv::test::projfx {

inline std::string expat_error(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    std::string error;
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK)
        error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return error;
}

}  // namespace qv::test::projfx
