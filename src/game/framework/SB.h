#pragma once
// One shared text builder for code that assembles a text and hands it on at once (localised texts,
// labels). Its buffer keeps its capacity, so building steady-state texts allocates nothing.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace game {

class SB {
public:
    // Each part is a text, a character or a number (shortest round-trip form for floats).
    template <class... Parts> static void Append(const Parts&... parts) {
        std::string& b = Builder();
        (AppendPart(b, parts), ...);
    }
    template <class... Parts> static void AppendNew(const Parts&... parts) {
        Clear();
        Append(parts...);
    }
    static void Clear() { Builder().clear(); }
    // The text so far; valid until the builder changes.
    static const std::string& GetString() { return Builder(); }
    static std::string ToStringClear();

private:
    static std::string& Builder();

    static void AppendPart(std::string& b, std::string_view text) { b += text; }
    static void AppendPart(std::string& b, char c) { b += c; }
    template <class N>
    requires(std::integral<N> || std::floating_point<N>) &&
        (!std::same_as<N, bool>)&&(!std::same_as<N, char>)static void AppendPart(std::string& b, N number) {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        b.append(digits, end);
    }
};

} // namespace game
