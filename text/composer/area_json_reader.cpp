#include "text/composer/area_json_reader.h"

namespace svgscene {
namespace {

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

void AreaJsonReader::skip_blanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
        ++pos_;
}

bool AreaJsonReader::take(char c) {
    skip_blanks();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
}

bool AreaJsonReader::take_word(std::string_view word) {
    skip_blanks();
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
}

bool AreaJsonReader::read_string(std::string& out) {
    out.clear();
    if (!take('"')) return false;
    while (pos_ < text_.size()) {
        char c = text_[pos_++];
        if (c == '"') return true;
        if (c == '\\') {
            if (pos_ >= text_.size()) return false;
            c = text_[pos_++];
            if (c == 'n') c = '\n';
            else if (c == 'r') c = '\r';
            else if (c == 't') c = '\t';
        }
        out += c;
    }
    return false;
}

bool AreaJsonReader::read_value(std::string& out) {
    skip_blanks();
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == '"') return read_string(out);
    out.clear();
    if (take_word("null")) return true;
    if (take_word("true")) {
        out = "1";
        return true;
    }
    if (take_word("false")) {
        out = "0";
        return true;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_number_char(text_[pos_])) ++pos_;
    out.assign(text_.substr(start, pos_ - start));
    return pos_ > start;
}

bool AreaJsonReader::read_digits(std::string& out) {
    skip_blanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    out.assign(text_.substr(start, pos_ - start));
    return pos_ > start;
}

}  // namespace svgscene
