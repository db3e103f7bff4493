#pragma once
// What a player's name may hold: ASCII, U+00A0 to U+00BF, Cyrillic (U+0400 to U+04FF), and every
// punctuation mark and number of Unicode. Anything else is taken out as it is typed or pasted, and a
// name left empty or blank keeps the name before it.
#include <string>
#include <string_view>

namespace game {

class NameValidator {
public:
    static bool IsAllowed(char32_t cp);
    // True when every code point of the UTF-8 text is allowed.
    static bool IsValid(std::string_view utf8);
    // The text without the code points that are not allowed (undecodable bytes go too).
    static std::string Filter(std::string_view utf8);
    // Empty, or nothing but white space.
    static bool IsBlank(std::string_view utf8);
};

} // namespace game
