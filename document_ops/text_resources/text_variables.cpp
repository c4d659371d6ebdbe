#include "document_ops/text_resources/text_variables.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "document_ops/text_resources/element_attrs.h"
#include "idml/model/doc_model.h"
#include "idml/model/style_model.h"
#include "idml/package/package_scene.h"

namespace idml {

namespace {

bool named(const svgscene::Node& node, std::string_view name) {
    return node.is_element() && svgscene::local_name(node.name) == name;
}

// The preference child of a definition supplies the fields of its kind.
void read_preference(const svgscene::Node& p, TextVariableDefinition& d) {
    const std::string_view name = svgscene::local_name(p.name);
    if (p.find_attr("TextBefore")) d.TextBefore = p.attr("TextBefore");
    if (p.find_attr("TextAfter")) d.TextAfter = p.attr("TextAfter");
    if (name == "CustomTextVariablePreference") {
        d.Contents = p.attr("Contents");
    } else if (name == "PageNumberVariablePreference") {
        d.page_number_format = string_attr(p, "Format", "Current");
        d.Scope = string_attr(p, "Scope", "SectionScope");
    } else if (name == "MatchParagraphStylePreference" || name == "MatchCharacterStylePreference") {
        d.style_name = p.find_attr("AppliedParagraphStyle") ? p.attr("AppliedParagraphStyle")
                                                            : p.attr("AppliedCharacterStyle");
        d.SearchStrategy = string_attr(p, "SearchStrategy", "FirstOnPage");
        d.ChangeCase = string_attr(p, "ChangeCase", "None");
        d.DeleteEndPunctuation = bool_attr(p, "DeleteEndPunctuation", false);
    } else if (name == "DateVariablePreference") {
        d.date_format = p.attr("Format");
    } else if (name == "FileNameVariablePreference") {
        d.IncludePath = bool_attr(p, "IncludePath", false);
        d.IncludeExtension = bool_attr(p, "IncludeExtension", false);
    }
}

// The text of the first element or attribute of that local name in a metadata packet.
std::string metadata_value(const svgscene::Node& root, std::string_view local) {
    std::string found;
    root.for_each_element([&](const svgscene::Node& e) {
        if (!found.empty()) return;
        if (svgscene::local_name(e.name) == local) {
            found = element_text(e);
            return;
        }
        for (const svgscene::Attribute& a : e.attrs)
            if (svgscene::local_name(a.name) == local && found.empty()) found = a.value;
    });
    return found;
}

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year = 1970;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 4;  // 0 Sunday
};

Civil civil_from_seconds(std::int64_t seconds) {
    Civil c;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    c.hour = static_cast<unsigned>(rest / 3600);
    c.minute = static_cast<unsigned>(rest / 60 % 60);
    c.second = static_cast<unsigned>(rest % 60);
    c.weekday = static_cast<unsigned>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    c.year = static_cast<std::int64_t>(yoe) + era * 400 + (c.month <= 2);
    return c;
}

bool read_digits(std::string_view t, std::size_t& i, std::size_t n, unsigned& out) {
    out = 0;
    for (std::size_t k = 0; k < n; ++k, ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + static_cast<unsigned>(t[i] - '0');
    }
    return true;
}

std::string padded(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                 "May",     "June",     "July",      "August",
                                                 "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

std::string field_text(char letter, std::size_t count, const Civil& c) {
    switch (letter) {
        case 'y':
            return count == 2 ? padded(((c.year % 100) + 100) % 100, 2) : padded(c.year, count);
        case 'M':
            if (count >= 4) return kMonths[c.month - 1];
            if (count == 3) return std::string(kMonths[c.month - 1]).substr(0, 3);
            return padded(c.month, count);
        case 'd': return padded(c.day, count);
        case 'E':
            return count >= 4 ? kWeekdays[c.weekday] : std::string(kWeekdays[c.weekday]).substr(0, 3);
        case 'H': return padded(c.hour, count);
        case 'k': return padded(c.hour == 0 ? 24 : c.hour, count);
        case 'h': return padded(c.hour % 12 == 0 ? 12 : c.hour % 12, count);
        case 'K': return padded(c.hour % 12, count);
        case 'm': return padded(c.minute, count);
        case 's': return padded(c.second, count);
        case 'a': return c.hour < 12 ? "AM" : "PM";
        case 'G': return c.year > 0 ? "AD" : "BC";
        default: return std::string(count, letter);
    }
}

std::string without_end_punctuation(std::string text) {
    while (!text.empty() && std::string_view(".,;:!?").find(text.back()) != std::string_view::npos)
        text.pop_back();
    return text;
}

std::string changed_case(const std::string& text, const std::string& change) {
    if (change != "Uppercase" && change != "Lowercase" && change != "TitleCase" &&
        change != "SentenceCase")
        return text;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    const icu::Locale& root = icu::Locale::getRoot();
    if (change == "Uppercase") {
        u.toUpper(root);
    } else if (change == "Lowercase") {
        u.toLower(root);
    } else if (change == "TitleCase") {
        u.toTitle(nullptr, root);
    } else {
        u.toLower(root);
        for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
            const UChar32 c = u.char32At(i);
            if (!u_isalpha(c)) continue;
            const int32_t next = u.moveIndex32(i, 1);
            icu::UnicodeString first(u, i, next - i);
            first.toUpper(root);
            u.replace(i, next - i, first);
            break;
        }
    }
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::int32_t text_variable_type(const std::string& variable_type) {
    static constexpr std::string_view kNames[] = {
        "CustomTextType",          "FileNameType",          "LastPageNumberType",
        "ChapterNumberType",       "OutputDateType",        "CreationDateType",
        "ModificationDateType",    "MatchCharacterStyleType", "MatchParagraphStyleType",
        "XrefPageNumberType",      "XrefChapterNumberType", "LiveCaptionType"};
    std::string compact;
    for (const char c : variable_type)
        if (c != ' ') compact += c;
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (compact == kNames[i]) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::vector<TextVariableDefinition> read_text_variables(DocModel& model) {
    std::vector<TextVariableDefinition> out;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return out;
    for (const svgscene::Node& element : root->children) {
        if (!named(element, "TextVariable")) continue;
        TextVariableDefinition d;
        d.Self = element.attr("Self");
        d.Name = element.attr("Name");
        d.VariableType = element.attr("VariableType");
        d.type = text_variable_type(d.VariableType);
        for (const svgscene::Node& child : element.children)
            if (child.is_element()) read_preference(child, d);
        out.push_back(std::move(d));
    }
    return out;
}

bool parse_iso_time(const std::string& whole, std::int64_t& out) {
    const std::string_view t = whole;
    std::size_t i = 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!read_digits(t, i, 4, year) || i >= t.size() || t[i++] != '-' ||
        !read_digits(t, i, 2, month) || i >= t.size() || t[i++] != '-' ||
        !read_digits(t, i, 2, day))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::int64_t offset = 0;
    if (i < t.size() && t[i] == 'T') {
        ++i;
        if (!read_digits(t, i, 2, hour) || i >= t.size() || t[i++] != ':' ||
            !read_digits(t, i, 2, minute))
            return false;
        if (i < t.size() && t[i] == ':') {
            ++i;
            if (!read_digits(t, i, 2, second)) return false;
            if (i < t.size() && t[i] == '.')
                for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
                }
        }
        if (hour > 24 || minute > 59 || second > 60) return false;
        if (i < t.size() && t[i] == 'Z') {
            ++i;
        } else if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            const bool minus = t[i++] == '-';
            unsigned oh = 0, om = 0;
            if (!read_digits(t, i, 2, oh)) return false;
            if (i < t.size() && t[i] == ':') ++i;
            if (i < t.size() && !read_digits(t, i, 2, om)) return false;
            offset = (minus ? -1 : 1) * static_cast<std::int64_t>(oh * 3600 + om * 60);
        }
    }
    if (i != t.size()) return false;
    out = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return true;
}

DocumentTimes document_times(DocModel& model) {
    DocumentTimes times;
    PackageScene* package = model.package_scene();
    if (!package) return times;
    const svgscene::Node* root = model.part_root_element(package->part_index("META-INF/metadata.xml"));
    if (!root) return times;
    std::int64_t value = 0;
    if (parse_iso_time(metadata_value(*root, "CreateDate"), value)) times.created = value;
    if (parse_iso_time(metadata_value(*root, "ModifyDate"), value)) times.modified = value;
    return times;
}

std::string format_time(std::int64_t seconds, const std::string& format) {
    const Civil c = civil_from_seconds(seconds);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char ch = format[i];
        if (ch == '\'') {
            // A quoted literal; two quotes stand for one.
            std::size_t j = i + 1;
            if (j < format.size() && format[j] == '\'') {
                out += '\'';
                i = j + 1;
                continue;
            }
            while (j < format.size()) {
                if (format[j] == '\'') {
                    if (j + 1 < format.size() && format[j + 1] == '\'') {
                        out += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += format[j++];
            }
            i = j + 1;
            continue;
        }
        if (std::string_view("yMdEHkhKmsaG").find(ch) == std::string_view::npos) {
            out += ch;
            ++i;
            continue;
        }
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        out += field_text(ch, n, c);
        i += n;
    }
    return out;
}

std::string text_variable_format(const TextVariableDefinition& d,
                                 const proxy::TextVariableContext& c,
                                 const std::string& result_text) {
    std::string value;
    bool always_wrap = false;
    switch (d.type) {
        case kCustomTextVariable:
            value = d.Contents;
            always_wrap = true;
            break;
        case kFileNameVariable: {
            value = c.file_name;
            const std::size_t dot = value.rfind('.');
            if (!d.IncludeExtension && dot != std::string::npos) value.resize(dot);
            if (d.IncludePath && !c.folder.empty() && !value.empty()) value = c.folder + "/" + value;
            break;
        }
        case kLastPageNumberVariable: value = c.last_page_name; break;
        case kChapterNumberVariable: value = c.chapter_number; break;
        case kOutputDateVariable:
        case kCreationDateVariable:
        case kModificationDateVariable: {
            const std::int64_t time = d.type == kOutputDateVariable     ? c.output_time
                                      : d.type == kCreationDateVariable ? c.creation_time
                                                                        : c.modification_time;
            if (time != 0 && !d.date_format.empty()) value = format_time(time, d.date_format);
            break;
        }
        case kMatchCharacterStyleVariable:
        case kMatchParagraphStyleVariable:
            if (!c.running_header) return result_text;
            value = c.running_header_text;
            if (d.DeleteEndPunctuation) value = without_end_punctuation(value);
            value = changed_case(value, d.ChangeCase);
            always_wrap = true;
            break;
        case kXrefPageNumberVariable:
        case kXrefChapterNumberVariable: value = c.xref_page_name; break;
        default: return result_text;
    }
    if (!always_wrap && value.empty()) return result_text;
    return d.TextBefore + value + d.TextAfter;
}

}  // namespace idml
