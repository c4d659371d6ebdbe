#pragma once
// The font files a document carries in its "Document fonts" folder (and up to four levels
// below it, at most 4096), listed so that they can be registered with the process when the
// document is opened.

#include <string>
#include <vector>

namespace idml {

inline constexpr int kDocumentFontMaxDepth = 4;
inline constexpr std::size_t kDocumentFontMaxFiles = 4096;

// Sorted, without duplicates; empty unless `folder` is a directory.
[[nodiscard]] std::vector<std::string> list_font_files(const std::string& folder);
void collect_font_files(const std::string& dir, int depth, std::vector<std::string>& out);
// The extension, lower-cased, is otf, ttf, ttc or otc.
[[nodiscard]] bool is_font_file_name(const std::string& name);

}  // namespace idml
