#pragma once

#include <cassert>
#include <concepts>
#include <optional>
#include <utility>
#include <variant>

#include "platform/base/ErrorCodes.h"

namespace zavro {

// The failure half of a Result: one of the platform's error numbers.
struct Failure {
    ErrorCode code;
};

// A value or the failure that prevented it: one of the platform's error numbers, or a richer
// failure of a component's own (the FTP client keeps the server's reply text with its code).
// Inside a component, functions return this; at the system's boundaries it turns into the
// documented integer results.
template <class T, class E = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    [[nodiscard]] bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    [[nodiscard]] ErrorCode error() const noexcept
        requires std::same_as<E, Failure>
    {
        return ok() ? err::Success : std::get<1>(m_state).code;
    }
    [[nodiscard]] const E& failure() const& {
        assert(!ok());
        return std::get<1>(m_state);
    }
    [[nodiscard]] E&& failure() && {
        assert(!ok());
        return std::get<1>(std::move(m_state));
    }

    T& value() & {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(m_state);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(m_state));
    }
    T valueOr(T fallback) const& { return ok() ? std::get<0>(m_state) : std::move(fallback); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, E> m_state;
};

template <>
class [[nodiscard]] Result<void, Failure> {
public:
    Result() = default;
    Result(Failure failure) : m_error(failure.code) {}

    [[nodiscard]] bool ok() const noexcept { return m_error == err::Success; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] ErrorCode error() const noexcept { return m_error; }
    [[nodiscard]] Failure failure() const noexcept { return Failure{m_error}; }
    void value() const noexcept {}

private:
    ErrorCode m_error = err::Success;
};

template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E failure) : m_failure(std::move(failure)) {}

    [[nodiscard]] bool ok() const noexcept { return !m_failure.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const E& failure() const& {
        assert(!ok());
        return *m_failure;
    }
    [[nodiscard]] E&& failure() && {
        assert(!ok());
        return *std::move(m_failure);
    }
    void value() const noexcept {}

private:
    std::optional<E> m_failure;
};

}  // namespace zavro

// Evaluates a Result; on failure returns the failure from the enclosing function, otherwise
// yields the value (GNU statement expression, as supported by GCC and Clang).
#define ZTRY(expression)                                 \
    ({                                                   \
        auto&& zTryResult_ = (expression);               \
        if (!zTryResult_.ok())                           \
            return std::move(zTryResult_).failure();     \
        std::move(zTryResult_).value();                  \
    })
