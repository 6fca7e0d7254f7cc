#pragma once
// The result of a host-side operation that can fail: its value, or what went wrong.
//
// Every fallible operation of sim/, simulator/ and tools/ returns one. What went wrong is a text
// written for a person (a transcript, a log line, an HTTP reply, a build error):
//
//     host::Result<ResModule> module = ModuleBuilder::build(entries);
//     if (!module) {
//         return host::fail(name + ": " + module.error());
//     }
//     use(*module);
//
// or, for the simulated kernel's managers behind a platform call, the Win32 error code the call
// sets as the program's last error (sim::kernel::Win32Result<T>, a Result<T, std::uint32_t>):
//
//     auto window = windows.create(self, request);
//     if (!window) {
//         return failWith(self, window.error());
//     }
//
// Result<void> is a success or a failure; `return {};` is the success. A failure is made with
// host::fail(text or code) and passed on with `return result.failure();`. A result must be looked
// at ([[nodiscard]]); a caller to whom an outcome does not matter says so with ignore(). The type
// never crosses the platform layer: what programs see stays the platform's integer codes, and an
// absence that is no failure (a registry value not set) stays a std::optional.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace host {

// A failure on its way into a Result of any value type with the same kind of error.
template <class E>
struct FailureOf {
    E error;
};
using Failure = FailureOf<std::string>;

template <class>
inline constexpr bool kIsFailure = false;
template <class E>
inline constexpr bool kIsFailure<FailureOf<E>> = true;

inline Failure fail(std::string text) {
    return Failure{std::move(text)};
}
// A failure told by a code, not a text.
template <class E>
requires(!std::is_convertible_v<E, std::string>) FailureOf<E> fail(E code) {
    return FailureOf<E>{std::move(code)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    // A value, or anything a value is made from ("text" for a Result<std::string>).
    template <class U = T>
    requires(std::is_constructible_v<T, U&&> && !kIsFailure<std::remove_cvref_t<U>> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
        Result(
            U&& value)  // NOLINT(google-explicit-constructor): a value converts, as a return does
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    template <class F>
    requires std::is_constructible_v<E, F&&> Result(
        FailureOf<F> failure)  // NOLINT(google-explicit-constructor)
        : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only for a result that is ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // What went wrong; only for a result that is not ok().
    const E& error() const { return std::get<1>(state_); }
    FailureOf<E> failure() const { return FailureOf<E>{error()}; }
    // Says, where [[nodiscard]] would object, that the outcome does not matter to the caller.
    void ignore() const {}

private:
    std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <class F>
    requires std::is_constructible_v<E, F&&> Result(
        FailureOf<F> failure)  // NOLINT(google-explicit-constructor)
        : error_(std::move(failure.error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    // What went wrong; only for a result that is not ok().
    const E& error() const { return *error_; }
    FailureOf<E> failure() const { return FailureOf<E>{*error_}; }
    // Says, where [[nodiscard]] would object, that the outcome does not matter to the caller:
    // a chaos run's random tap may well find its control hidden.
    void ignore() const {}

private:
    std::optional<E> error_;
};

}  // namespace host
