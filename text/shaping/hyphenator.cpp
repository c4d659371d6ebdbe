// Liang's hyphenation over a pattern set, and the caches that make it cheap to ask again.
#include "text/shaping/hyphenator.h"

#include <algorithm>
#include <cstdio>

#include "gfx/unicode_case.h"
#include "platform/process_info.h"
#include "text/composer/break_providers.h"
#include "text/shaping/hyphen_pattern_folder.h"
#include "text/shaping/hyphen_word_collector.h"

namespace svgscene {
std::vector<std::size_t> hyphen_points(const HyphenDictionary& set, std::u32string_view word) {
    std::vector<std::size_t> out;
    const int n = static_cast<int>(word.size());
    if (n < set.left_min + set.right_min) return out;
    if (auto it = set.exceptions.find(word); it != set.exceptions.end()) {
        for (const int p : it->second) {
            if (p >= set.left_min && n - p >= set.right_min) {
                out.push_back(static_cast<std::size_t>(p));
            }
        }
        return out;
    }
    std::u32string w;
    w.reserve(word.size() + 2);
    w.push_back(U'.');
    w.append(word);
    w.push_back(U'.');
    std::vector<std::uint8_t> level(static_cast<std::size_t>(n) + 3, 0);
    const std::u32string_view view(w);
    for (std::size_t j = 0; j < w.size(); ++j) {
        const std::size_t max_len = std::min(set.longest, w.size() - j);
        for (std::size_t g = 1; g <= max_len; ++g) {
            const auto it = set.patterns.find(view.substr(j, g));
            if (it == set.patterns.end()) continue;
            const std::vector<std::uint8_t>& levels = it->second;
            for (std::size_t k = 0; k < levels.size(); ++k) {
                level[j + k] = std::max(level[j + k], levels[k]);
            }
        }
    }
    for (int p = set.left_min; p <= n - set.right_min; ++p) {
        if (level[static_cast<std::size_t>(p) + 1] % 2 == 1) {
            out.push_back(static_cast<std::size_t>(p));
        }
    }
    return out;
}

std::vector<std::size_t> hyphenate_with(const HyphPatternSet& set, std::string_view word) {
    std::vector<std::size_t> out;
    std::u32string letters;
    std::vector<std::size_t> offsets;
    HyphenWordCollector collector{letters, offsets, set, out};
    std::size_t pos = 0;
    while (pos < word.size()) {
        const std::size_t start = pos;
        const char32_t c = gfx::lower_code_point(decode_utf8_step(word, pos));
        if (set.alphabet.count(c)) {
            collector.append(c, start);
            continue;
        }
        collector.flush();
    }
    collector.flush();
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Hyphenator::Hyphenator(std::string patterns_folder, WarnSink warn)
    : folder_(std::move(patterns_folder)), warn_(std::move(warn)) {}

std::shared_ptr<const HyphPatternSet> Hyphenator::pattern_set(const std::string& tag) {
    std::lock_guard lock(sets_mutex_);
    auto it = sets_.find(tag);
    if (it == sets_.end()) it = sets_.emplace(tag, load_hyph_patterns(folder_, tag)).first;
    return it->second;
}

void Hyphenator::warn_once(const std::string& language, const char* reason) {
    {
        std::lock_guard lock(warned_mutex_);
        if (!warned_.insert(language).second) return;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "QUORVEL hyphenation: no patterns for \"%s\" (%s): words in this language are "
                  "not hyphenated\n",
                  language.empty() ? "(platform default)" : language.c_str(), reason);
    // On Linux the debugger channel is standard error, so one write serves both.
    if (warn_) {
        warn_(line);
    } else {
        platform::debugger_output(line);
    }
}

std::vector<std::size_t> Hyphenator::compute(const std::string& word,
                                             const std::string& language) {
    const std::string tag = hyph_tag_for_language(language);
    if (tag.empty()) {
        warn_once(language, "no hyph-utf8 language");
        return {};
    }
    const auto set = pattern_set(tag);
    if (!set) {
        warn_once(language, "pattern file missing or empty");
        return {};
    }
    return hyphenate_with(*set, word);
}

std::vector<std::size_t> Hyphenator::points(const std::string& word,
                                            const std::string& language) {
    if (word.size() <= 3) return {};
    std::string key;
    key.reserve(language.size() + 1 + word.size());
    key.append(language).push_back('\0');
    key.append(word);
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    {
        std::lock_guard lock(shard.mutex);
        if (auto it = shard.results.find(key); it != shard.results.end()) return it->second;
    }
    // Computed outside the lock: two threads may both compute a word; they get the same points.
    std::vector<std::size_t> result = compute(word, language);
    std::lock_guard lock(shard.mutex);
    if (shard.results.size() >= kShardLimit) shard.results.clear();
    shard.results.insert_or_assign(std::move(key), result);
    return result;
}

const std::string& hyph_patterns_folder() {
    // Looked up once: a folder created or removed later is noticed at the next start.
    static const std::string folder = hyphen_pattern_folder();
    return folder;
}

namespace {
Hyphenator& process_hyphenator() {
    // Never destroyed: composer threads may still hyphenate while the process exits.
    static Hyphenator* h = new Hyphenator(hyph_patterns_folder());
    return *h;
}
}  // namespace

std::vector<std::size_t> pattern_hyphenation_points(const std::string& word,
                                                    const std::string& language) {
    return process_hyphenator().points(word, language);
}

void warn_no_hyphenation(const std::string& language, const char* reason) {
    process_hyphenator().warn_once(language, reason);
}

bool install_pattern_hyphenation() {
    if (hyph_patterns_folder().empty()) return false;
    set_area_hyphenator(&pattern_hyphenation_points);
    return true;
}

}  // namespace svgscene
