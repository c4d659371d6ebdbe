#pragma once
// Internal to the localization files: the current UI language as one constant (tag, column)
// pair, and the choice of a plural form shared by the lookup and the formatting functions.

#include <string>

namespace qv {

struct UiLanguageState {
    std::string tag;  // one of kUiLanguages
    int column;       // catalogue column, -1 for English
};

// The current pair; a reader sees either the old or the new pair as a whole.
const UiLanguageState& current_ui_state();
// The English singular (n == 1, when given) or plural, replaced by the current language's
// plural form of the English plural when the catalogue has one.
const char* choose_plural_form(const char* singular, const char* plural, int n);

}  // namespace qv
