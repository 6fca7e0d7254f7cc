#pragma once
// The result of a host-side operation that can fail: its value, or a text that says what went
// wrong, written for a person (a transcript, a log line, an HTTP reply, a build error).
//
// Every fallible operation of sim/, simulator/ and tools/ that reports a reason returns one:
//
//     host::Result<ResModule> module = ModuleBuilder::build(entries);
//     if (!module) {
//         return host::fail(name + ": " + module.error());
//     }
//     use(*module);
//
// Result<void> is a success or a failure with its text; `return {};` is the success. A failure
// is made with host::fail(text) and passed on with `return result.failure();`. A result must be
// looked at ([[nodiscard]]); a caller to whom an outcome does not matter says so with ignore(). The
// type never crosses the platform layer: what programs see stays the platform's integer codes, and
// an absence that is no failure (a registry value not set) stays a std::optional.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace host {

// A failure on its way into a Result of any type.
struct Failure {
    std::string text;
};

inline Failure fail(std::string text) {
    return Failure{std::move(text)};
}

template <class T>
class [[nodiscard]] Result {
public:
    // A value, or anything a value is made from ("text" for a Result<std::string>).
    template <class U = T>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Failure> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
        Result(
            U&& value)  // NOLINT(google-explicit-constructor): a value converts, as a return does
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Failure failure)  // NOLINT(google-explicit-constructor)
        : state_(std::in_place_index<1>, std::move(failure.text)) {}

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
    const std::string& error() const { return std::get<1>(state_); }
    Failure failure() const { return Failure{error()}; }

private:
    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure)  // NOLINT(google-explicit-constructor)
        : failed_(true), error_(std::move(failure.text)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const std::string& error() const { return error_; }
    Failure failure() const { return Failure{error_}; }
    // Says, where [[nodiscard]] would object, that the outcome does not matter to the caller:
    // a chaos run's random tap may well find its control hidden.
    void ignore() const {}

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace host
