#pragma once
// EPS text page items: the binary record kept base64-encoded in an item's EPSTextData (a font's
// PostScript name, a text matrix, a tracking and ISO 8859-1 text), its parse, and the family
// and style a PostScript name stands for. The projector writes one `text` element from it.

#include <cstddef>
#include <string>

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct EpsTextData {
    std::string font_name;  // PostScript name
    double a = 0, b = 0, c = 0, d = 0;
    double translation_x = 0, translation_y = 0;
    double tracking = 0;
    std::string text;  // ISO 8859-1
};

// Standard base64: decoding stops at the first "=" and skips every byte outside the alphabet.
[[nodiscard]] std::string decode_base64(const std::string& text);
// One string record at `position` (02 01 00 00, length n, 40, n again, then n bytes); false
// for a wrong prefix, lengths that differ, a length of 0 or too few bytes.
bool read_eps_text_string(const std::string& bytes, std::size_t& position, std::string& out);
// False for anything but a whole, finite record whose matrix has a and d both non-zero;
// `out` is then unspecified.
bool parse_eps_text_data(const std::string& base64, EpsTextData& out);

// The family and style of a PostScript name: the document's font of that name when it lists
// one, else the name split at its first hyphen with blanks put back between words
// ("MinionPro-Bold" is Minion Pro, Bold).
void eps_font_from_postscript_name(DocModel& model, const std::string& name, std::string& family,
                                   std::string& style);

// Every byte of 0x80 and above becomes its two-byte UTF-8 sequence.
[[nodiscard]] std::string latin1_to_utf8(const std::string& bytes);

}  // namespace idml::proxy
