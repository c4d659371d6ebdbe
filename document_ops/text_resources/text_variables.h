#pragma once
// The text variables of a document (<TextVariable> in designmap.xml) as plain definitions, the
// document's creation and modification times, and the value a variable shows for what is known
// of its place (file, pages, running header, cross-reference). Used by the projection of story
// text and the command that converts a variable to text.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {

class DocModel;

// Variable type codes; the VariableType names compared with their spaces removed.
enum TextVariableType : std::int32_t {
    kCustomTextVariable = 1,
    kFileNameVariable = 2,
    kLastPageNumberVariable = 3,
    kChapterNumberVariable = 4,
    kOutputDateVariable = 5,
    kCreationDateVariable = 6,
    kModificationDateVariable = 7,
    kMatchCharacterStyleVariable = 8,
    kMatchParagraphStyleVariable = 9,
    kXrefPageNumberVariable = 10,
    kXrefChapterNumberVariable = 11,
    kLiveCaptionVariable = 12,
};
[[nodiscard]] std::int32_t text_variable_type(const std::string& variable_type);

struct TextVariableDefinition {
    std::string Self;
    std::string Name;
    std::string VariableType;
    std::int32_t type = 0;
    std::string TextBefore;
    std::string TextAfter;
    std::string Contents;
    std::string page_number_format = "Current";
    std::string Scope = "SectionScope";
    std::string style_name;  // AppliedParagraphStyle or AppliedCharacterStyle of a running header
    std::string SearchStrategy = "FirstOnPage";
    std::string ChangeCase = "None";
    bool DeleteEndPunctuation = false;
    std::string date_format;
    bool IncludePath = false;
    bool IncludeExtension = false;
};

// The document's definitions in designmap order; empty when designmap.xml is not usable.
[[nodiscard]] std::vector<TextVariableDefinition> read_text_variables(DocModel& model);

// Seconds since 1970 (UTC); 0 when unknown.
struct DocumentTimes {
    std::int64_t created = 0;
    std::int64_t modified = 0;
};
// xmp:CreateDate and xmp:ModifyDate of META-INF/metadata.xml.
[[nodiscard]] DocumentTimes document_times(DocModel& model);
// An ISO 8601 date and time ("2012-02-29T15:36:14+01:00", a date alone, "Z" or no zone for
// UTC) as seconds since 1970; false when the text is no such date.
bool parse_iso_time(const std::string& text, std::int64_t& out);
// A time (UTC) written with a date format's letters: y year, M month (MMM, MMMM names), d day,
// E weekday name, H and k hours of the day, h and K hours of the half day, m, s, a (AM/PM), G
// (era); other characters, and text in single quotes, as written.
[[nodiscard]] std::string format_time(std::int64_t seconds, const std::string& format);

namespace proxy {

// What is known of a variable's place when its value is asked.
struct TextVariableContext {
    std::string file_name;  // with its extension, without folder
    std::string folder;
    std::string last_page_name;
    std::int64_t creation_time = 0;
    std::int64_t modification_time = 0;
    std::int64_t output_time = 0;
    std::string chapter_number;
    std::string running_header_text;
    bool running_header = false;  // a running header was looked for on a page
    std::string xref_page_name;
};

}  // namespace proxy

// The text a variable shows; `result_text` (the value stored with the instance) where the
// variable's own value is not known.
[[nodiscard]] std::string text_variable_format(const TextVariableDefinition& definition,
                                               const proxy::TextVariableContext& context,
                                               const std::string& result_text);

}  // namespace idml
