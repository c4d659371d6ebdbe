#pragma once
// The program's JSON value: a plain tree of null, bool, number, string, array and object values,
// with a strict parser (Italian error texts with byte offsets) and a compact writer. Used by the
// settings store, the shim's JSON bridging and every subsystem that keeps or exchanges JSON.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvwin {

// Plain value class; no internal locking (a value shared between threads is guarded by its
// owner). Only the field that `kind` selects is meaningful.
class JsonValue {
public:
    enum Kind : std::int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

    std::int32_t kind = Null;
    bool flag = false;
    double number = 0.0;
    std::string text;  // UTF-8 bytes, may contain zero bytes
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string, JsonValue>> members;  // insertion order

    JsonValue() = default;
    explicit JsonValue(bool value) : kind(Bool), flag(value) {}
    explicit JsonValue(double value) : kind(Number), number(value) {}
    explicit JsonValue(const std::string& value) : kind(String), text(value) {}
    // Without this a string literal would silently pick the bool constructor.
    explicit JsonValue(const char* value) : kind(String), text(value ? value : "") {}

    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(const JsonValue&) = default;
    // Moves the text and both containers, leaving the source's empty; a value moved onto itself
    // stays as it was (the standard containers' own move would empty it).
    JsonValue& operator=(JsonValue&& other) noexcept;

    // Parses `text` into `*out` (reset to null first). False with the first error, "reason
    // (offset N)", in `*error` when given; false at once, touching nothing, when `out` is null.
    static bool parse(const std::string& text, JsonValue* out, std::string* error);

    // Compact JSON text; with sort_keys the members of every object are written in ascending
    // byte order of their keys (stable for equal keys). The stored order never changes.
    [[nodiscard]] std::string dump(bool sort_keys) const;
    void write_to(bool sort_keys, std::string& out) const;

    // The value of the last member named `key`, or null when this is not an object or has no
    // such member. Valid until the members change.
    [[nodiscard]] const JsonValue* find(const std::string& key) const;
    // Makes this an object and replaces the value of the first member named `key`, or appends.
    void set(const std::string& key, JsonValue value);
};

// The parser's working record, one per call of JsonValue::parse.
struct JsonParser {
    const char* cursor = nullptr;
    const char* end = nullptr;
    const char* start = nullptr;
    std::string error;
};

// The escaped body of a JSON string, without the surrounding quotes.
[[nodiscard]] std::string json_escape(const std::string& text);
// The shortest number text that reads back as the same double; NaN and infinities give "0".
// Independent of the process locale.
[[nodiscard]] std::string format_json_number(double value);

}  // namespace qvwin
