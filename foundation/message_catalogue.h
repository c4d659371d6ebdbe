#pragma once
// The table of translated user texts: English keys in strcmp order, and for each of the eleven
// catalogue languages an entry per key (null when that language has no text). Read from a
// tab-separated catalogue file and installed once per process for the localization lookups.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/result.h"

namespace qv {

// The catalogue languages in column order.
inline constexpr const char* kCatalogueLanguages[] = {"de", "es", "fr",      "it",     "ja", "ko",
                                                      "nl", "pt-BR", "ru", "zh-Hans", "zh-Hant"};
inline constexpr int kCatalogueColumns = 11;

// Owns every text it hands out; pointers from key() and entry() live as long as the catalogue
// (an installed catalogue lives until the process ends). Immutable once built; any thread.
//
// File format (UTF-8): lines ending in LF (a CR before it is dropped); empty lines and lines
// starting with "#" are ignored. The first other line is the header: "key", then a tab and one
// catalogue language tag per column, in any order and any subset. Every following line is a
// key, then its texts for the header's languages, tab-separated; an empty or missing field means
// no text. In keys and texts "\t", "\n", "\r", "\\" and "\#" stand for tab, line feed, carriage
// return, backslash and "#". Keys may come in any order but only once.
class MessageCatalogue {
public:
    MessageCatalogue() = default;

    [[nodiscard]] static Result<MessageCatalogue> parse(std::string_view text);
    [[nodiscard]] static Result<MessageCatalogue> load(const std::string& path);

    int size() const { return static_cast<int>(keys_.size()); }
    const char* key(int index) const { return keys_[static_cast<size_t>(index)]; }
    // The text of a column (0-10) and message index, or null.
    const char* entry(int column, int index) const {
        return entries_[static_cast<size_t>(column) * keys_.size() + static_cast<size_t>(index)];
    }
    // Binary search; -1 for a null or empty key or one not in the table.
    int find(const char* key) const;

private:
    std::unique_ptr<char[]> arena_;    // every key and text, each ending in a zero byte
    std::vector<const char*> keys_;    // into arena_, sorted by strcmp
    std::vector<const char*> entries_; // column * size() + index; into arena_ or null
};

// Installs the process-wide catalogue. Only once: lookups hand out pointers into it for the
// life of the process. Until then the catalogue is empty and every text stays English.
[[nodiscard]] Status install_message_catalogue(MessageCatalogue catalogue);
// The installed catalogue, or an empty one.
const MessageCatalogue& message_catalogue();

}  // namespace qv
