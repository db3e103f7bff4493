/*
 * Encodes code points and steps over them by looking only at whether a byte has the continuation
 * form 10xxxxxx; the text is never validated, so broken input still moves by at least one byte
 * until an end is reached.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {
namespace {
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    auto put = [&out](char32_t v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits give 3, the low six 29 hex.
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::size_t PreviousBoundary(std::string_view s, std::size_t i) {
    if (i > s.size()) i = s.size();
    // At most three continuation bytes belong to one code point; a longer run is broken text, and
    // each stray byte then goes alone.
    std::size_t start = i;
    for (int k = 0; k < 4 && start > 0; ++k) {
        --start;
        if (!Continuation(s[start])) return start;
    }
    return i > 0 ? i - 1 : 0;
}

std::size_t NextBoundary(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    // The lead byte's stated length is not read; a truncated sequence just ends sooner, at the
    // next lead or the end of the text.
    for (int k = 0; k < 3 && i < s.size() && Continuation(s[i]); ++k) ++i;
    return i;
}

std::size_t CountCodepoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += Continuation(c) ? 0 : 1;
    return n;
}

} // namespace engine::utf8
