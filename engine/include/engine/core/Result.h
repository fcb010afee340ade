/*
 * Lets a function return either a plain value or makeError(...), which the implicit constructors
 * wrap into the same return type. Callers test ok() first, because taking the value of a failure
 * or the error of a success aborts through SL_ASSERT.
 */
#pragma once
// Result<T>: a value or an error message, for loaders and anything that reads outside data.
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"

namespace sl {

struct Error {
    std::string message;
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() {
        SL_ASSERT(ok(), "check ok() before taking the value of a Result");
        return std::get<0>(data_);
    }
    const T& value() const {
        SL_ASSERT(ok(), "check ok() before taking the value of a Result");
        return std::get<0>(data_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }

    const std::string& error() const {
        SL_ASSERT(!ok(), "error() is only there when ok() is false");
        return std::get<1>(data_).message;
    }

private:
    // The order matters: ok() tests for index 0 and the accessors read by index, so T must stay
    // first and Error second.
    std::variant<T, Error> data_;
};

// Result without a value.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)) {}
    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        SL_ASSERT(!ok(), "error() is only there when ok() is false");
        return *error_;
    }

private:
    // Empty means success, so a default-constructed Result is ok, while an error with an empty
    // message still counts as a failure.
    std::optional<std::string> error_;
};

inline Error makeError(std::string message) { return Error{std::move(message)}; }

} // namespace sl
