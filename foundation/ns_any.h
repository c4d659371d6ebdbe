#pragma once
// The shared core's loosely typed values: `ns::Any` (nil, bool, integers, double, string, data,
// array, dictionary) and `ns::Dict` (string keys in byte order). They carry menu states, dialog
// values, command arguments and replies and stored preferences between subsystems, with
// forgiving conversions, a printable description and equality.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cg_point.h"

namespace ns {

class Dict;

// What `ns::Any::isKindOf` can ask.
enum class ClassCode : int {
    Number = 0,
    String = 1,
    Data = 2,
    Array = 3,
    Dictionary = 4,
    Geometry = 8,        // [x, y] or [x, y, w, h] of numbers, or a dictionary with numeric x and y
    NonEmptyString = 9,
};

// A tagged value. Containers are copied once when the value is built and never changed after,
// so copies share them (constant-time copy) and one value may be read from several threads.
class Any {
public:
    enum Kind : std::int32_t {
        Nil = 0, Bool = 1, Int = 2, UInt = 3, Double = 4, String = 5, Data = 6, Array = 7,
        Dictionary = 8,
    };

    std::int32_t kind = Nil;
    std::int64_t int_value = 0;  // Bool (0 or 1) and Int
    std::uint64_t uint_value = 0;
    double double_value = 0.0;
    std::string string_value;
    // Immutable container of a Data (std::vector<std::uint8_t>), Array (std::vector<Any>) or
    // Dictionary (Dict) value; null for the other kinds.
    std::shared_ptr<const void> payload;

    Any() = default;
    Any(bool value) : kind(Bool), int_value(value ? 1 : 0) {}
    Any(int value) : kind(Int), int_value(value) {}
    Any(long value) : kind(Int), int_value(value) {}
    Any(long long value) : kind(Int), int_value(value) {}
    Any(unsigned int value) : kind(UInt), uint_value(value) {}
    Any(unsigned long value) : kind(UInt), uint_value(value) {}
    Any(unsigned long long value) : kind(UInt), uint_value(value) {}
    Any(double value) : kind(Double), double_value(value) {}
    Any(const std::string& value) : kind(String), string_value(value) {}
    Any(std::string&& value) : kind(String), string_value(std::move(value)) {}
    // A null pointer gives Nil.
    Any(const char* value);
    Any(const std::vector<Any>& elements);
    Any(const Dict& dict);
    Any(const std::vector<std::string>& texts);
    Any(const std::vector<Dict>& dicts);
    Any(const std::vector<std::uint8_t>& bytes);  // Data
    Any(CGPoint point);                           // [x, y]

    [[nodiscard]] std::int64_t integerValue() const;
    [[nodiscard]] std::uint64_t unsignedIntegerValue() const;
    [[nodiscard]] double doubleValue() const;
    [[nodiscard]] bool boolValue() const;
    // "" for Nil, the text for String, the description otherwise.
    [[nodiscard]] std::string stringValue() const;
    [[nodiscard]] std::string description() const;

    // The container, or a shared empty one for any other kind (never dangling).
    [[nodiscard]] const std::vector<Any>& arrayValue() const;
    [[nodiscard]] const Dict& dictValue() const;
    [[nodiscard]] const std::vector<std::uint8_t>& dataValue() const;

    [[nodiscard]] bool isString() const { return kind == String; }
    [[nodiscard]] bool isEqual(const Any& other) const;
    [[nodiscard]] bool isKindOf(int code) const;
    [[nodiscard]] bool isKindOf(ClassCode code) const { return isKindOf(static_cast<int>(code)); }
    [[nodiscard]] bool respondsToSelector(const char* accessor) const;
    // The value under `key` of a Dictionary value; Nil for every other kind.
    [[nodiscard]] Any objectForKey(const std::string& key) const;
    // [x, y] of two numbers, or a dictionary with numeric x and y; (0, 0) otherwise.
    [[nodiscard]] CGPoint pointValue() const;
};

// String keys to values, iterated in ascending byte order of the keys. Passed by value.
class Dict {
public:
    using Map = std::map<std::string, Any>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    Dict() = default;

    // A copy of the value under the key, Nil when absent; a null key is the empty key.
    [[nodiscard]] Any objectForKey(const std::string& key) const;
    [[nodiscard]] Any objectForKey(const char* key) const;
    // The stored value, inserting Nil when the key is absent.
    Any& operator[](const char* key) { return entries_[key ? key : ""]; }
    Any& operator[](const std::string& key) { return entries_[key]; }

    [[nodiscard]] iterator find(const std::string& key) { return entries_.find(key); }
    [[nodiscard]] const_iterator find(const std::string& key) const { return entries_.find(key); }
    [[nodiscard]] bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    void insert_or_assign(const std::string& key, Any value) {
        entries_.insert_or_assign(key, std::move(value));
    }
    std::size_t erase(const std::string& key) { return entries_.erase(key); }
    void clear() { entries_.clear(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    Map entries_;
};

}  // namespace ns
