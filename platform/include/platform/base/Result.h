#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "platform/base/ErrorCodes.h"

namespace zavro {

// The failure half of a Result: one of the platform's error numbers.
struct Failure {
    ErrorCode code;
};

// A value or the platform error that prevented it. Inside a component, functions return this;
// at the system's boundaries it turns into the documented integer results.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, failure) {}

    [[nodiscard]] bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    [[nodiscard]] ErrorCode error() const noexcept {
        return ok() ? err::Success : std::get<1>(m_state).code;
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
    std::variant<T, Failure> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_error(failure.code) {}

    [[nodiscard]] bool ok() const noexcept { return m_error == err::Success; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] ErrorCode error() const noexcept { return m_error; }
    void value() const noexcept {}

private:
    ErrorCode m_error = err::Success;
};

}  // namespace zavro

// Evaluates a Result; on failure returns the failure from the enclosing function, otherwise
// yields the value (GNU statement expression, as supported by GCC and Clang).
#define ZTRY(expression)                                  \
    ({                                                    \
        auto&& zTryResult_ = (expression);                \
        if (!zTryResult_.ok())                            \
            return ::zavro::Failure{zTryResult_.error()}; \
        std::move(zTryResult_).value();                   \
    })
