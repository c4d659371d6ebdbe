#pragma once
// The chapter number a document shows in chapter-number variables: its own number when the
// document sets one (rather than continuing a book), written in the chosen numbering style.

#include <string>

namespace idml {

class DocModel;

// The ChapterNumber of the document's ChapterNumberPreference in its ChapterNumberFormat when
// ChapterNumberSource is "UserDefined"; empty otherwise.
[[nodiscard]] std::string chapter_number_text(DocModel& model);

}  // namespace idml
