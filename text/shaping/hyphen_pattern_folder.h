#pragma once
// Where the hyphenation pattern files live: the asset folder's "hyphen-patterns", else a
// "third_party/hyphen-patterns" up to four levels above the executable (a developer's tree).

#include <string>

namespace svgscene {

// The pattern folder for the running executable (read from /proc/self/exe) and the asset
// folder; empty when there is none. Never fails: any error counts as "not found". Computed on
// every call (the hyphenator keeps its first answer).
[[nodiscard]] std::string hyphen_pattern_folder();

// The same lookup for a given executable path and asset folder (either may be empty).
// Candidates in order: <asset>/hyphen-patterns, <exe folder>/hyphen-patterns, then
// <ancestor>/third_party/hyphen-patterns for the exe folder's parent up to four levels, stopping
// early at a root.
[[nodiscard]] std::string hyphen_pattern_folder_for(const std::string& executable_path,
                                                    const std::string& asset_folder);

}  // namespace svgscene
