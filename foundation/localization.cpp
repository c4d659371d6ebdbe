#include "foundation/localization.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "foundation/localization_state.h"
#include "foundation/message_catalogue.h"
#include "foundation/settings.h"
#include "foundation/text_encoding.h"

namespace qv {
namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

int list_position(std::string_view tag) {
    for (int i = 0; i < static_cast<int>(std::size(kUiLanguages)); ++i)
        if (equals_folded(tag, kUiLanguages[i])) return i;
    return -1;
}

const std::array<UiLanguageState, std::size(kUiLanguages)>& states() {
    static const auto table = [] {
        std::array<UiLanguageState, std::size(kUiLanguages)> t;
        for (size_t i = 0; i < t.size(); ++i) {
            t[i].tag = kUiLanguages[i];
            t[i].column = -1;
            for (int c = 0; c < kCatalogueColumns; ++c)
                if (t[i].tag == kCatalogueLanguages[c]) t[i].column = c;
        }
        return t;
    }();
    return table;
}

// The tag and the column change together: readers load one pointer to a constant pair.
std::atomic<const UiLanguageState*> g_current{nullptr};

std::mutex& localization_mutex() {
    static std::mutex m;
    return m;
}

// "pt_BR.UTF-8@euro" -> "pt-BR"; "C" and "POSIX" (with or without a codeset) -> "".
std::string posix_locale_to_tag(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    std::string tag(locale);
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

const char* lookup(const UiLanguageState& state, const char* key) {
    if (state.column < 0 || !key) return nullptr;
    const auto& cat = message_catalogue();
    int index = cat.find(key);
    return index < 0 ? nullptr : cat.entry(state.column, index);
}

const char* const kPluralSuffix[] = {"#one", "#few", "#many", "#other"};

const char* plural_lookup(const UiLanguageState& state, const char* key, int category) {
    if (state.column < 0 || !key) return nullptr;
    if (category < kPluralOne || category > kPluralOther) category = kPluralOther;
    std::string with_suffix = std::string(key) + kPluralSuffix[category];
    if (const char* t = lookup(state, with_suffix.c_str())) return t;
    if (category != kPluralOther) {
        with_suffix = std::string(key) + kPluralSuffix[kPluralOther];
        if (const char* t = lookup(state, with_suffix.c_str())) return t;
    }
    return lookup(state, key);
}

}  // namespace

const UiLanguageState& current_ui_state() {
    const UiLanguageState* s = g_current.load(std::memory_order_acquire);
    return s ? *s : states()[0];
}

const char* choose_plural_form(const char* singular, const char* plural, int n) {
    const char* form = (n == 1 && singular) ? singular : plural;
    const UiLanguageState& state = current_ui_state();
    if (state.column >= 0) {
        int category = plural_category(state.tag.c_str(), n);
        if (const char* t = plural_lookup(state, plural, category)) form = t;
    }
    return form;
}

int match_ui_language(const std::string& tag) {
    if (tag.empty()) return -1;
    if (int exact = list_position(tag); exact >= 0) return exact;
    const size_t dash = tag.find('-');
    std::string_view primary = std::string_view(tag).substr(0, dash);
    if (equals_folded(primary, "zh")) {
        if (dash == std::string::npos) return -1;
        std::string_view rest = std::string_view(tag).substr(dash + 1);
        std::string_view second = rest.substr(0, rest.find('-'));
        for (const char* s : {"Hans", "CN", "SG"})
            if (equals_folded(second, s)) return list_position("zh-Hans");
        for (const char* s : {"Hant", "TW", "HK", "MO"})
            if (equals_folded(second, s)) return list_position("zh-Hant");
        return -1;
    }
    if (equals_folded(primary, "pt")) return list_position("pt-BR");
    if (dash == std::string::npos) return -1;
    return list_position(primary);
}

std::string system_ui_language() {
    auto try_tag = [](std::string_view locale) -> std::string {
        std::string tag = posix_locale_to_tag(locale);
        int pos = match_ui_language(tag);
        return pos < 0 ? std::string() : std::string(kUiLanguages[pos]);
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            if (auto tag = try_tag(rest.substr(0, colon)); !tag.empty()) return tag;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        if (auto tag = try_tag(value); !tag.empty()) return tag;
    }
    return {};
}

std::string resolve_ui_language(const std::string& wanted) {
    if (int pos = match_ui_language(wanted); pos >= 0) return kUiLanguages[pos];
    std::string system = system_ui_language();
    return system.empty() ? std::string("en") : system;
}

std::string init_ui_language() {
    const std::string applied = resolve_ui_language(settings::get_string("qv_ui_language", ""));
    apply_ui_language(applied);
    return applied;
}

void apply_ui_language(const std::string& wanted) {
    int pos = match_ui_language(wanted);
    const UiLanguageState* next = &states()[static_cast<size_t>(pos < 0 ? 0 : pos)];
    std::lock_guard lock(localization_mutex());
    if (&current_ui_state() != next) g_current.store(next, std::memory_order_release);
}

const std::string& current_ui_language() { return current_ui_state().tag; }

int message_index(const char* key) { return message_catalogue().find(key); }

const char* catalogue_text(const char* key) { return lookup(current_ui_state(), key); }

const char* plural_text(const char* plural_key, int category) {
    return plural_lookup(current_ui_state(), plural_key, category);
}

int plural_category(const char* tag, int n) {
    const long long v = n < 0 ? -static_cast<long long>(n) : n;
    if (!tag) return kPluralOther;
    std::string_view t(tag);
    if (t == "ja" || t == "ko" || t == "zh-Hans" || t == "zh-Hant") return kPluralOther;
    if (t == "ru") {
        const long long d = v % 10, h = v % 100;
        if (d == 1) return h == 11 ? kPluralMany : kPluralOne;
        if (d >= 2 && d <= 4) return (h >= 12 && h <= 14) ? kPluralMany : kPluralFew;
        return kPluralMany;
    }
    if (t == "fr" || t == "pt-BR") return v <= 1 ? kPluralOne : kPluralOther;
    return v == 1 ? kPluralOne : kPluralOther;
}

const char* tr(const char* key) {
    const char* t = catalogue_text(key);
    return t ? t : key;
}

std::string tr_string(const std::string& key) {
    const char* t = catalogue_text(key.c_str());
    return t ? std::string(t) : key;
}

std::u16string tr_wstring(const char* key) {
    if (!key) return {};
    if (const char* t = catalogue_text(key)) return to_wide(t);
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    std::string_view k(key);
    if (k.size() > kEllipsis.size() && k.ends_with(kEllipsis)) {
        std::string stem(k.substr(0, k.size() - kEllipsis.size()));
        if (const char* t = catalogue_text(stem.c_str())) return to_wide(std::string(t) + std::string(kEllipsis));
    }
    return to_wide(key);
}

const char16_t* tr_wide(const char16_t* key) {
    if (!key || !*key) return key;
    const UiLanguageState& state = current_ui_state();
    if (state.column < 0) return key;
    static std::unordered_map<std::u16string, std::u16string> cache;  // never shrinks
    std::u16string cache_key = to_wide(std::to_string(state.column));
    cache_key += u'\x1F';
    cache_key += key;
    {
        std::lock_guard lock(localization_mutex());
        if (auto it = cache.find(cache_key); it != cache.end()) return it->second.c_str();
    }
    const char* t = lookup(state, to_narrow(key).c_str());
    if (!t) return key;
    std::lock_guard lock(localization_mutex());
    auto it = cache.try_emplace(std::move(cache_key), to_wide(t)).first;
    return it->second.c_str();
}

std::u16string tr_wide_string(const std::u16string& key) { return tr_wide(key.c_str()); }

const char* tr_plural(const char* singular, const char* plural, int n) {
    return choose_plural_form(singular, plural, n);
}

const char16_t* tr_plural_wide(const char16_t* singular, const char16_t* plural, int n) {
    const char16_t* english = (n == 1 && singular) ? singular : plural;
    const UiLanguageState& state = current_ui_state();
    if (state.column < 0 || !plural) return english;
    const std::string plural_narrow = to_narrow(plural);
    const char* t = plural_lookup(state, plural_narrow.c_str(), plural_category(state.tag.c_str(), n));
    if (!t) return english;
    static std::unordered_set<std::u16string> interned;  // never shrinks
    std::u16string wide = to_wide(t);
    std::lock_guard lock(localization_mutex());
    return interned.insert(std::move(wide)).first->c_str();
}

}  // namespace qv
