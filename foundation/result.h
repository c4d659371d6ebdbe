#pragma once
// The one shared "value or reason" type for code whose design does not fix its own result
// record. Failures carry a readable reason and, where one exists, a byte offset or a part name.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace qv {

struct Failure {
    std::string message;
    std::int64_t offset = -1;  // byte offset into the input, -1 when none applies
    std::string where;         // part, file or field the failure concerns, empty when none
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    static Result fail(std::string message, std::int64_t offset = -1, std::string where = {}) {
        return Result(Failure{std::move(message), offset, std::move(where)});
    }

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Failure& failure() const { return std::get<Failure>(state_); }
    const std::string& error() const { return failure().message; }

private:
    std::variant<T, Failure> state_;
};

// Result of an operation with nothing to return.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : failure_(std::move(failure)) {}
    static Status success() { return Status(); }
    static Status fail(std::string message, std::int64_t offset = -1, std::string where = {}) {
        return Status(Failure{std::move(message), offset, std::move(where)});
    }
    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *failure_; }
    const std::string& error() const { return failure_->message; }

private:
    std::optional<Failure> failure_;
};

}  // namespace qv
