/*
 * Writes and checks the envelope around a record's bytes. Wrap and Unwrap build on the same
 * literals and digit count, so a change to the layout reaches both. Unwrap goes from cheap checks
 * to the dear one: emptiness, the fixed text, the hex digits, then the checksum over the data.
 */
#include "engine/prefs/PrefsRecord.h"

#include <array>

#include <fmt/format.h>

namespace engine {
namespace {
constexpr std::string_view Head = "{\"crc32\":\"";
constexpr std::string_view Middle = "\",\"data\":";
constexpr std::string_view Tail = "}\n";
constexpr std::size_t HexDigits = 8;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Eight shifts work out the remainder of each byte value ahead of time, so Crc32 takes a
        // byte per lookup instead of a bit per step.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto CrcTable = MakeCrcTable();

// Lowercase only: 'a' and 'A' differ by one bit, and a flipped bit must never pass.
bool ParseHex(std::string_view text, std::uint32_t& value) {
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}
} // namespace

std::uint32_t PrefsRecord::Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string PrefsRecord::Wrap(std::string_view data) {
    return fmt::format("{}{:08x}{}{}{}", Head, Crc32(data), Middle, data, Tail);
}

bool PrefsRecord::Unwrap(std::string_view file, std::string_view& data, std::string& why) {
    const std::size_t overhead = Head.size() + HexDigits + Middle.size() + Tail.size();
    if (file.empty()) {
        why = "the file is empty";
        return false;
    }
    // The length goes first: 10 + 8 + 9 + 2 = 29 bytes is the least an envelope can take, and
    // substr throws when it starts past the end.
    if (file.size() < overhead || !file.starts_with(Head) ||
        file.substr(Head.size() + HexDigits, Middle.size()) != Middle) {
        why = "the envelope is damaged";
        return false;
    }
    if (!file.ends_with(Tail)) {
        why = "the file is cut short";
        return false;
    }
    std::uint32_t stored;
    if (!ParseHex(file.substr(Head.size(), HexDigits), stored)) {
        why = "the checksum is damaged";
        return false;
    }
    // data is set before the checksum is compared, so after a false return it may hold rejected
    // bytes and must not be used.
    data = file.substr(Head.size() + HexDigits + Middle.size(), file.size() - overhead);
    if (Crc32(data) != stored) {
        why = "the checksum does not match";
        return false;
    }
    return true;
}

} // namespace engine
