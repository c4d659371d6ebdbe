// The run iterators of the shaper: trivial ones over a whole text, font fallback through a font
// manager, BiDi levels from ICU and scripts from HarfBuzz's Unicode functions.
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ustring.h>

#include "gfx/shaper.h"
#include "gfx/utf8.h"

namespace gfx {
namespace {

// Runs fixed in advance: the ends of the runs with one value each.
template <typename Base, typename Value>
class ListRuns : public Base {
public:
    struct Run {
        std::size_t end;
        Value value;
    };
    explicit ListRuns(std::vector<Run> runs) : runs_(std::move(runs)) {}
    void consume() override {
        if (index_ + 1 < long(runs_.size())) ++index_;
    }
    std::size_t end_of_current_run() const override {
        return index_ < 0 || runs_.empty() ? 0 : runs_[std::size_t(index_)].end;
    }
    bool at_end() const override { return runs_.empty() || index_ + 1 >= long(runs_.size()); }

protected:
    const Value& current() const { return runs_[std::size_t(index_ < 0 ? 0 : index_)].value; }

private:
    std::vector<Run> runs_;
    long index_ = -1;
};

class TrivialFontRuns final : public FontRunIterator {
public:
    TrivialFontRuns(const Font& font, std::size_t bytes) : font_(font), bytes_(bytes) {}
    void consume() override { done_ = true; }
    std::size_t end_of_current_run() const override { return done_ ? bytes_ : 0; }
    bool at_end() const override { return done_; }
    const Font& current_font() const override { return font_; }

private:
    Font font_;
    std::size_t bytes_;
    bool done_ = false;
};

class BiDiRuns final : public ListRuns<BiDiRunIterator, std::uint8_t> {
public:
    using ListRuns::ListRuns;
    std::uint8_t current_level() const override { return current(); }
};

class ScriptRuns final : public ListRuns<ScriptRunIterator, std::uint32_t> {
public:
    using ListRuns::ListRuns;
    std::uint32_t current_script() const override { return current(); }
};

class LanguageRuns final : public ListRuns<LanguageRunIterator, std::string> {
public:
    using ListRuns::ListRuns;
    const std::string& current_language() const override { return current(); }
};

class FontMgrRuns final : public FontRunIterator {
public:
    FontMgrRuns(const char* utf8, std::size_t bytes, const Font& font,
                std::shared_ptr<const FontMgr> mgr)
        : text_(utf8), bytes_(bytes), font_(font), mgr_(std::move(mgr)) {
        if (font_.typeface()) {
            family_ = font_.typeface()->family();
            style_ = font_.typeface()->style();
        }
    }

    void consume() override {
        if (begin_ >= bytes_) return;
        std::size_t at = begin_;
        const std::uint32_t first = decode_utf8(text_, bytes_, at);
        current_ = &font_;
        if (!font_.glyph_for(first)) {
            if (fallback_.typeface() && fallback_.glyph_for(first)) {
                current_ = &fallback_;
            } else if (auto found = find(first)) {
                fallback_ = font_with(std::move(found));
                current_ = &fallback_;
            }
        }
        begin_ = at;
        while (begin_ < bytes_) {
            at = begin_;
            const std::uint32_t c = decode_utf8(text_, bytes_, at);
            // The primary font takes back every character it has.
            if (current_ != &font_ && font_.glyph_for(c)) break;
            // A character the current font lacks ends the run when another font has it.
            if (!current_->glyph_for(c) && ((current_ != &fallback_ && fallback_.typeface() &&
                                             fallback_.glyph_for(c)) ||
                                            find(c)))
                break;
            begin_ = at;
        }
    }
    std::size_t end_of_current_run() const override { return begin_; }
    bool at_end() const override { return begin_ >= bytes_; }
    const Font& current_font() const override { return *current_; }

private:
    std::shared_ptr<Typeface> find(std::uint32_t c) const {
        if (!mgr_) return nullptr;
        return mgr_->match_family_style_character(family_, style_, {}, c);
    }
    Font font_with(std::shared_ptr<Typeface> t) const {
        Font f = font_;
        Font out(std::move(t), font_.size());
        out.set_subpixel(f.subpixel());
        out.set_linear_metrics(f.linear_metrics());
        out.set_baseline_snap(f.baseline_snap());
        out.set_edging(f.edging());
        return out;
    }

    const char* text_;
    std::size_t bytes_;
    std::size_t begin_ = 0;
    Font font_;
    Font fallback_;
    const Font* current_ = &font_;
    std::shared_ptr<const FontMgr> mgr_;
    std::string family_;
    FontStyle style_;
};

bool joins_any_script(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

std::unique_ptr<FontRunIterator> make_trivial_font_runs(const Font& font, std::size_t bytes) {
    return std::make_unique<TrivialFontRuns>(font, bytes);
}

std::unique_ptr<BiDiRunIterator> make_trivial_bidi_runs(std::uint8_t level, std::size_t bytes) {
    return std::make_unique<BiDiRuns>(std::vector<BiDiRuns::Run>{{bytes, level}});
}

std::unique_ptr<ScriptRunIterator> make_trivial_script_runs(std::uint32_t script,
                                                            std::size_t bytes) {
    return std::make_unique<ScriptRuns>(std::vector<ScriptRuns::Run>{{bytes, script}});
}

std::unique_ptr<LanguageRunIterator> make_trivial_language_runs(std::string language,
                                                                std::size_t bytes) {
    return std::make_unique<LanguageRuns>(
        std::vector<LanguageRuns::Run>{{bytes, std::move(language)}});
}

std::unique_ptr<FontRunIterator> make_font_mgr_runs(const char* utf8, std::size_t bytes,
                                                    const Font& font,
                                                    std::shared_ptr<const FontMgr> mgr) {
    return std::make_unique<FontMgrRuns>(utf8, bytes, font, std::move(mgr));
}

std::unique_ptr<BiDiRunIterator> make_icu_bidi_runs(const char* utf8, std::size_t bytes,
                                                    std::uint8_t paragraph_level) {
    // ICU works on UTF-16: keep the byte offset at which every UTF-16 unit starts.
    std::vector<UChar> units;
    std::vector<std::size_t> byte_of_unit;
    units.reserve(bytes);
    for (std::size_t i = 0; i < bytes;) {
        const std::size_t start = i;
        const std::uint32_t c = decode_utf8(utf8, bytes, i);
        if (c >= 0x10000) {
            units.push_back(UChar(0xD800 + ((c - 0x10000) >> 10)));
            byte_of_unit.push_back(start);
            units.push_back(UChar(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(UChar(c));
        }
        byte_of_unit.push_back(start);
    }
    byte_of_unit.push_back(bytes);
    std::vector<BiDiRuns::Run> runs;
    if (units.empty()) return std::make_unique<BiDiRuns>(std::vector<BiDiRuns::Run>{{0, paragraph_level}});
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(int32_t(units.size()), 0, &status);
    if (U_FAILURE(status)) return nullptr;
    ubidi_setPara(bidi, units.data(), int32_t(units.size()), UBiDiLevel(paragraph_level), nullptr,
                  &status);
    if (U_FAILURE(status)) {
        ubidi_close(bidi);
        return nullptr;
    }
    const int32_t n = int32_t(units.size());
    for (int32_t at = 0; at < n;) {
        int32_t limit = 0;
        UBiDiLevel level = 0;
        ubidi_getLogicalRun(bidi, at, &limit, &level);
        if (limit <= at) break;
        runs.push_back({byte_of_unit[std::size_t(limit)], std::uint8_t(level)});
        at = limit;
    }
    ubidi_close(bidi);
    return std::make_unique<BiDiRuns>(std::move(runs));
}

std::unique_ptr<ScriptRunIterator> make_hb_script_runs(const char* utf8, std::size_t bytes,
                                                       std::uint32_t default_script) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<ScriptRuns::Run> runs;
    hb_script_t current = HB_SCRIPT_UNKNOWN;
    for (std::size_t i = 0; i < bytes;) {
        std::size_t next = i;
        const hb_script_t s = hb_unicode_script(unicode, decode_utf8(utf8, bytes, next));
        if (!joins_any_script(s)) {
            if (joins_any_script(current)) {
                current = s;
            } else if (s != current) {
                runs.push_back({i, std::uint32_t(current)});
                current = s;
            }
        }
        i = next;
    }
    runs.push_back({bytes, joins_any_script(current) ? default_script : std::uint32_t(current)});
    return std::make_unique<ScriptRuns>(std::move(runs));
}

}  // namespace gfx
