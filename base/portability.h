#pragma once

// What the core needs from the standard library beyond what every one it is built with
// offers: the libc++ of the WebAssembly tool chain has neither std::bit_cast nor the
// floating-point std::to_chars and std::from_chars. Where the library has them they are
// used; the replacements give the same results. Nor can a WebAssembly build without
// threads start one: its std::thread throws, and there a throw aborts.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace portable {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

template <class To, class From> To BitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// The shortest text that reads back as the value, fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars writes it.
std::to_chars_result ShortestToChars(char* first, char* last, double value);

// A number in the form std::from_chars reads by default (no leading space or plus sign,
// no hexadecimal prefix), by strtod in the "C" locale.
std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

// The value with precision digits after the point, as printf's "%.*f" writes it in
// the "C" locale (which std::to_chars in fixed notation writes too), by snprintf.
std::to_chars_result PrintfFixedToChars(char* first, char* last, double value, int precision);

inline std::to_chars_result FixedToChars(char* first, char* last, double value, int precision)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);
#else
    return PrintfFixedToChars(first, last, value, precision);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, double value)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return ShortestToChars(first, last, value);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return ParseDouble(first, last, value);
#endif
}

} // namespace portable
