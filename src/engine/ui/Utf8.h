#pragma once
// Internal to the UI module: the few UTF-8 steps text editing needs (decoding is Font's NextCodepoint).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Appends `cp` encoded; surrogates and values past U+10FFFF become U+FFFD.
void Append(std::string& out, char32_t cp);
// The start of the code point that ends at `i` (0 when i is 0).
std::size_t PreviousBoundary(std::string_view s, std::size_t i);
// The index after the code point that starts at `i` (s.size() at most).
std::size_t NextBoundary(std::string_view s, std::size_t i);
std::size_t CountCodepoints(std::string_view s);

} // namespace engine::utf8
