#pragma once
// TALVIK_ASAN is defined when the address sanitizer instruments this build (GCC and clang).
#if defined(__SANITIZE_ADDRESS__)
#define TALVIK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVIK_ASAN 1
#endif
#endif
