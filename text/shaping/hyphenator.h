#pragma once
// Hyphenation points of words by language (Liang's algorithm over hyph-utf8 patterns), with the
// process-wide hyphenator that start-up installs into the paragraph composer.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/shaping/hyphenation_patterns.h"

namespace svgscene {

// Break positions of one lower-case word of dictionary letters, each the number of letters
// before the break: ascending, between the left minimum and the length minus the right minimum;
// none for a word shorter than both minimums together.
[[nodiscard]] std::vector<std::size_t> hyphen_points(const HyphenDictionary& set,
                                                     std::u32string_view word);

// Byte offsets into `word` (UTF-8) before which a hyphen may break it, by the given set:
// ascending, without duplicates. Letters outside the set's alphabet split the word into runs
// that are hyphenated separately.
[[nodiscard]] std::vector<std::size_t> hyphenate_with(const HyphPatternSet& set,
                                                      std::string_view word);

// Hyphenates words of any language from the pattern files of one folder. Owns its pattern sets
// (loaded once per tag, never evicted), its result cache and the set of languages it has warned
// about. Thread-safe: every method may be called from several threads at once.
class Hyphenator {
public:
    // Receives each warning line once per language; null writes it to standard error.
    using WarnSink = std::function<void(const std::string& line)>;

    explicit Hyphenator(std::string patterns_folder, WarnSink warn = nullptr);
    Hyphenator(const Hyphenator&) = delete;
    Hyphenator& operator=(const Hyphenator&) = delete;

    // Offsets as `hyphenate_with`; none for words of 3 bytes or fewer, or for a language
    // without patterns (which is warned about once).
    [[nodiscard]] std::vector<std::size_t> points(const std::string& word,
                                                  const std::string& language);

    // The tag's set, loaded on first request; null when the tag has no usable files.
    [[nodiscard]] std::shared_ptr<const HyphPatternSet> pattern_set(const std::string& tag);

    // Reports a language without hyphenation, the first time only.
    void warn_once(const std::string& language, const char* reason);

    const std::string& folder() const { return folder_; }

private:
    static constexpr std::size_t kShards = 64;
    static constexpr std::size_t kShardLimit = 4096;

    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, std::vector<std::size_t>> results;
    };

    std::vector<std::size_t> compute(const std::string& word, const std::string& language);

    const std::string folder_;
    const WarnSink warn_;

    // The mutex is held while a set loads, so a second thread waits for the first load.
    std::mutex sets_mutex_;
    std::map<std::string, std::shared_ptr<const HyphPatternSet>> sets_;  // null: failed load

    std::array<Shard, kShards> shards_;

    std::mutex warned_mutex_;
    std::set<std::string> warned_;
};

// `hyphen_pattern_folder()`, found once per process.
[[nodiscard]] const std::string& hyph_patterns_folder();

// The process-wide hyphenator over `hyph_patterns_folder()`.
[[nodiscard]] std::vector<std::size_t> pattern_hyphenation_points(const std::string& word,
                                                          const std::string& language);
void warn_no_hyphenation(const std::string& language, const char* reason);

// Installs `pattern_hyphenation_points` as the composer's hyphenation provider when the
// patterns folder exists.
bool install_pattern_hyphenation();

}  // namespace svgscene
