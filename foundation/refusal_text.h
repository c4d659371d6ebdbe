#pragma once
// Turns an engine's refusal reason (a developer sentence, maybe full of package internals) into
// the text a palette or dialog shows: a prepared message for known reasons, the caller's
// fallback (and a log line) for unreadable ones, else the reason as a translated sentence.

#include <string>

namespace qv {

struct KnownRefusalReason {
    const char* pattern;  // searched for in the lower-cased reason
    const char* message;  // English message, a catalogue key
};

// In search order: the first row whose pattern occurs wins.
extern const KnownRefusalReason known_refusal_reasons[24];

// The text to show for a refused command. `fallback` empty means the default message;
// `command_name` null or empty logs as "a command". Never fails.
[[nodiscard]] std::string refusal_text(const std::string& reason, const std::string& fallback,
                                       const char* command_name);
// The same with a translated fallback key (null or empty: the default message).
[[nodiscard]] std::string refusal_text_or(const std::string& reason, const char* fallback_key,
                                          const char* command_name);
// The reason without surrounding white space and without one "idml:", "idmlaux:" or "skia:".
[[nodiscard]] std::string clean_reason(const std::string& reason);
// True when the text carries engine internals (markup, package paths, element ids, steps).
[[nodiscard]] bool reason_is_unreadable(const std::string& text);

}  // namespace qv
