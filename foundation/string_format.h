#pragma once
// The shared core's printf-style formatter: C conversions plus %@ (any argument as text), fed
// from tagged arguments so that a wrong argument type never reads garbage. Used for log lines
// and user messages everywhere in the shared core.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ns {

// One argument of stringWithFormat; only the field its kind names is set.
struct FormatArg {
    enum Kind : std::int32_t { Int = 0, UInt = 1, Double = 2, Text = 3, Pointer = 4 };

    std::int32_t kind = Int;
    std::int64_t int_value = 0;
    std::uint64_t uint_value = 0;
    double double_value = 0.0;
    std::string string_value;
    std::uintptr_t pointer_value = 0;

    FormatArg() = default;
    FormatArg(int v) : int_value(v) {}
    FormatArg(long v) : int_value(v) {}
    FormatArg(long long v) : int_value(v) {}
    FormatArg(unsigned v) : kind(UInt), uint_value(v) {}
    FormatArg(unsigned long v) : kind(UInt), uint_value(v) {}
    FormatArg(unsigned long long v) : kind(UInt), uint_value(v) {}
    FormatArg(float v) : kind(Double), double_value(v) {}
    FormatArg(double v) : kind(Double), double_value(v) {}
    FormatArg(const std::string& v) : kind(Text), string_value(v) {}
    FormatArg(std::string&& v) : kind(Text), string_value(std::move(v)) {}
    FormatArg(const char* v) : kind(Text), string_value(v ? v : "(null)") {}
    FormatArg(char* v) : FormatArg(static_cast<const char*>(v)) {}
    template <class T>
    FormatArg(T* v) : kind(Pointer), pointer_value(reinterpret_cast<std::uintptr_t>(v)) {}
};

// Formats `format` with `args`; never fails (every conversion renders every argument kind, a
// missing argument renders as the integer 0). A null format gives the empty text. One directive
// contributes at most 511 bytes. Numbers always use a full stop, whatever the process locale.
[[nodiscard]] std::string stringWithFormat(const char* format, const std::vector<FormatArg>& args);
[[nodiscard]] std::string stringWithFormat(const char* format, const std::string& text);

template <class... Args>
    requires(std::is_constructible_v<FormatArg, Args &&> && ...)
[[nodiscard]] std::string stringWithFormat(const char* format, Args&&... args) {
    return stringWithFormat(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

}  // namespace ns
