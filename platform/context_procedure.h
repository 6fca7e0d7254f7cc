#pragma once
// Procedures with a context, typed. The platform hands every window, dialog and thread
// procedure the `void* context` it was registered with; this header makes such a procedure out
// of a member function, or out of a function that takes a typed object, so no program casts the
// context back by hand:
//
//     windows.dialogBoxParam(module, id, owner, platform::onContext<&LoadingBox::procedure>,
//                            this, 0);
//     const auto refresh = platform::bind<&GeneralPage::refresh>(this);  // {procedure, this}
//
// onContext<F> is a plain function made at compile time, with no state and no allocation: it
// casts the context to the object F belongs to and calls F with the other arguments. bind<F>
// also takes the object, typed, so the procedure and its context cannot be paired wrongly.
#include <type_traits>

namespace platform {

namespace context_detail {

template <auto Callee>
struct Call;

// A member function: the context is the object it is called on.
template <class Object, class Result, class... Args, Result (Object::*Member)(Args...)>
struct Call<Member> {
    using Target = Object;
    static Result procedure(void* context, Args... args) {
        return (static_cast<Object*>(context)->*Member)(args...);
    }
};

// A function whose first parameter is the object: the context is that object.
template <class Object, class Result, class... Args, Result (*Function)(Object&, Args...)>
struct Call<Function> {
    using Target = Object;
    static Result procedure(void* context, Args... args) {
        return Function(*static_cast<Object*>(context), args...);
    }
};

}  // namespace context_detail

// The procedure that calls `Callee` on the object given as its context.
template <auto Callee>
inline constexpr auto onContext = &context_detail::Call<Callee>::procedure;

// A procedure with the context it is registered with.
template <class Procedure>
struct WithContext {
    Procedure procedure = nullptr;
    void* context = nullptr;
};

// `Callee` as a procedure, with `object` as its context.
template <auto Callee>
constexpr auto bind(typename context_detail::Call<Callee>::Target* object) {
    using Procedure = std::remove_const_t<decltype(onContext<Callee>)>;
    return WithContext<Procedure>{onContext<Callee>, object};
}

}  // namespace platform
