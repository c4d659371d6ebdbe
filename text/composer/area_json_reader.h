#pragma once
// The token reader of the small JSON dialect that the paragraph-override and hyphenation-
// exception attribute texts are written in: blanks around every token, strings whose backslash
// gives the next character as it is (no "\u"), and bare values kept as their text.

#include <cstddef>
#include <string>
#include <string_view>

namespace svgscene {

// Reads one text from its start; borrows the text, which must outlive the reader. Every method
// skips the blanks (space, TAB, LF, CR) before its token.
class AreaJsonReader {
public:
    explicit AreaJsonReader(std::string_view text) : text_(text) {}

    // Consumes `c` when it is the next token.
    bool take(char c);
    // Consumes the bare word (such as "null") when it comes next.
    bool take_word(std::string_view word);
    // A double-quoted string; false at anything else or when the closing quote is missing.
    bool read_string(std::string& out);
    // A string, "null" (an empty text), "true" ("1"), "false" ("0") or a non-empty run of the
    // characters "-+.eE" and digits (its text); false at anything else.
    bool read_value(std::string& out);
    // A non-empty run of the digits 0-9, as its text.
    bool read_digits(std::string& out);

private:
    void skip_blanks();

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace svgscene
