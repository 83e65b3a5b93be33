#pragma once
// Whether this build runs under the address sanitizer (GCC says so with a macro, clang through
// __has_feature): pools and heaps of our own step aside there, so that the sanitizer sees each
// block the program takes and gives back.

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace engine
