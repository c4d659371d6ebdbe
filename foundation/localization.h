#pragma once
// Localized user texts: the English wording is the key, looked up in the installed message
// catalogue for the current UI language, with plural forms by the language's rules and
// translated printf-style formats. English current (the default) returns every key unchanged.
// Every function may be called from any thread.

#include <string>

namespace qv {

// The twelve UI languages in preference-list order; position 0 is English.
inline constexpr const char* kUiLanguages[] = {"en", "de", "es", "fr",    "it",     "nl",
                                               "pt-BR", "ru", "ja", "ko", "zh-Hans", "zh-Hant"};

// Plural categories.
enum PluralCategory : int { kPluralOne = 0, kPluralFew = 1, kPluralMany = 2, kPluralOther = 3 };

// Reads the "qv_ui_language" setting, resolves it, applies it and returns the applied tag.
std::string init_ui_language();
// What apply_ui_language would make current for `wanted`: its list tag when it matches, else
// the system's language, else "en". Applies nothing.
[[nodiscard]] std::string resolve_ui_language(const std::string& wanted);
// Makes the list tag that `wanted` matches current ("en" when it matches none).
void apply_ui_language(const std::string& wanted);
// The current UI tag. The reference stays valid for the process; a later apply_ui_language
// changes what the next call answers, not the text already referenced.
[[nodiscard]] const std::string& current_ui_language();
// Position 0-11 in kUiLanguages, or -1.
[[nodiscard]] int match_ui_language(const std::string& tag);
// The first supported language among the user's languages: LANGUAGE (a colon list), then
// LC_ALL, LC_MESSAGES and LANG. "C" and "POSIX" are skipped. Empty when none is supported.
[[nodiscard]] std::string system_ui_language();

// Message index of a key, -1 for a null or empty key or one not in the catalogue.
[[nodiscard]] int message_index(const char* key);
// The current language's text, or null (English, unknown key, or no entry).
[[nodiscard]] const char* catalogue_text(const char* key);
// The current language's text of a plural key for a category, with fallbacks; or null.
[[nodiscard]] const char* plural_text(const char* plural_key, int category);
// The plural category of n in the language `tag` (null counts as a language without plurals).
[[nodiscard]] int plural_category(const char* tag, int n);

// The translation, or the key pointer itself (null stays null).
[[nodiscard]] const char* tr(const char* key);
// The translation, or a copy of the key. Returned by value: the result never refers to the
// caller's argument, so a temporary argument is safe.
[[nodiscard]] std::string tr_string(const std::string& key);
// The translation in UTF-16; a key ending in "…" whose stem is translated gets the stem's
// translation followed by "…". Untranslated keys are converted as they stand.
[[nodiscard]] std::u16string tr_wstring(const char* key);
// The UTF-16 translation (kept for the life of the process), or the argument pointer itself.
[[nodiscard]] const char16_t* tr_wide(const char16_t* key);
[[nodiscard]] std::u16string tr_wide_string(const std::u16string& key);

// The form for n: the English singular for n == 1 (when given), else the English plural, or
// the current language's plural form of the English plural when it has one. Not formatted.
[[nodiscard]] const char* tr_plural(const char* singular, const char* plural, int n);
// The same in UTF-16; a translated form is kept for the life of the process, an English one is
// the argument pointer itself.
[[nodiscard]] const char16_t* tr_plural_wide(const char16_t* singular, const char16_t* plural,
                                             int n);

// The translated format applied to the arguments by the C printf rules.
[[nodiscard]] std::string format_localized(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// The form for n with its first "%d" replaced by n; nothing else is formatted.
[[nodiscard]] std::string format_plural(const char* singular, const char* plural, int n);
[[nodiscard]] std::u16string format_plural_wide(const char16_t* singular, const char16_t* plural,
                                                int n);
// The form for n applied to the arguments, which follow the English plural form's directives
// (%d/%i/%u/%x/%X as int, %lld etc. as long long, %c as int, %e/%f/%g as double, %s as a C
// string). Arguments the chosen form does not show (usually the count) are left out.
[[nodiscard]] std::string format_plural_multi(const char* singular, const char* plural, int n, ...);

}  // namespace qv
