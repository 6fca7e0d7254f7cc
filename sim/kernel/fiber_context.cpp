#include "sim/kernel/fiber_context.h"

#include <cstdint>
#include <cstdlib>

namespace sim::kernel {

#if defined(__x86_64__)

// talvik_fiber_switch(void** from, void* to): pushes the callee-saved registers and the MXCSR
// and x87 control words, stores the stack pointer in *from, loads `to` as the stack pointer and
// pops the same from there. A fresh stack is laid out (prepare) so that the pops give the start
// routine its entry in r13 and argument in r12, and the return lands in talvik_fiber_start,
// which calls the entry on a 16-byte aligned stack and stops unwinders (its return address is
// undefined).
asm(".text\n"
    ".p2align 4\n"
    ".globl talvik_fiber_switch\n"
    ".hidden talvik_fiber_switch\n"
    ".type talvik_fiber_switch,@function\n"
    "talvik_fiber_switch:\n"
    "    .cfi_startproc\n"
    "    pushq %rbp\n"
    "    pushq %rbx\n"
    "    pushq %r12\n"
    "    pushq %r13\n"
    "    pushq %r14\n"
    "    pushq %r15\n"
    "    subq $8, %rsp\n"
    "    stmxcsr (%rsp)\n"
    "    fnstcw 4(%rsp)\n"
    "    movq %rsp, (%rdi)\n"
    "    movq %rsi, %rsp\n"
    "    ldmxcsr (%rsp)\n"
    "    fldcw 4(%rsp)\n"
    "    addq $8, %rsp\n"
    "    popq %r15\n"
    "    popq %r14\n"
    "    popq %r13\n"
    "    popq %r12\n"
    "    popq %rbx\n"
    "    popq %rbp\n"
    "    ret\n"
    "    .cfi_endproc\n"
    ".size talvik_fiber_switch,.-talvik_fiber_switch\n"
    ".p2align 4\n"
    ".globl talvik_fiber_start\n"
    ".hidden talvik_fiber_start\n"
    ".type talvik_fiber_start,@function\n"
    "talvik_fiber_start:\n"
    "    .cfi_startproc\n"
    "    .cfi_undefined rip\n"
    "    movq %r12, %rdi\n"
    "    callq *%r13\n"
    "    ud2\n"
    "    .cfi_endproc\n"
    ".size talvik_fiber_start,.-talvik_fiber_start\n");

extern "C" void talvik_fiber_switch(void** from, void* to);
extern "C" void talvik_fiber_start();

void FiberContext::prepare(void* low, std::size_t bytes, void (*entry)(void*), void* argument) {
    auto top = reinterpret_cast<std::uintptr_t>(low) + bytes;
    top &= ~static_cast<std::uintptr_t>(15);
    // From the stack pointer up: the control words, r15, r14, r13, r12, rbx, rbp, the return
    // address; 16-byte aligned, so talvik_fiber_start calls with the alignment the ABI wants.
    auto* frame = reinterpret_cast<std::uint64_t*>(top - 16 - 8 * sizeof(std::uint64_t));
    constexpr std::uint64_t kMxcsr = 0x1F80;     // all exceptions masked, round to nearest
    constexpr std::uint64_t kX87Control = 0x037F;  // the same for the x87 unit, 64-bit precision
    frame[0] = kMxcsr | kX87Control << 32;
    frame[1] = 0;                                      // r15
    frame[2] = 0;                                      // r14
    frame[3] = reinterpret_cast<std::uint64_t>(entry);  // r13
    frame[4] = reinterpret_cast<std::uint64_t>(argument);  // r12
    frame[5] = 0;                                          // rbx
    frame[6] = 0;  // rbp: the end of the frame-pointer chain
    frame[7] = reinterpret_cast<std::uint64_t>(&talvik_fiber_start);
    stackPointer_ = frame;
}

void FiberContext::swap(FiberContext& from, FiberContext& to) {
    talvik_fiber_switch(&from.stackPointer_, to.stackPointer_);
}

#else

void FiberContext::prepare(void* low, std::size_t bytes, void (*entry)(void*), void* argument) {
    entry_ = entry;
    argument_ = argument;
    getcontext(&context_);
    context_.uc_stack.ss_sp = low;
    context_.uc_stack.ss_size = bytes;
    context_.uc_link = nullptr;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&context_, reinterpret_cast<void (*)()>(&FiberContext::trampoline), 2,
                static_cast<unsigned>(self >> 32), static_cast<unsigned>(self & 0xFFFFFFFFu));
    // The stack is in the context's registers now. Left in uc_stack, the address sanitizer's
    // swapcontext would clear the shadow of the whole stack at every switch to it.
    context_.uc_stack.ss_sp = nullptr;
    context_.uc_stack.ss_size = 0;
}

void FiberContext::trampoline(unsigned high, unsigned low) {
    auto* self = reinterpret_cast<FiberContext*>(static_cast<std::uintptr_t>(high) << 32 | low);
    self->entry_(self->argument_);
    std::abort();  // a fiber ends by switching away, never by returning
}

void FiberContext::swap(FiberContext& from, FiberContext& to) {
    swapcontext(&from.context_, &to.context_);
}

#endif

}  // namespace sim::kernel
