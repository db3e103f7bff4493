#pragma once
// The envelope around the data object in prefs.json: {"crc32":"<8 lowercase hex>","data":<data>}\n.
// The layout is fixed, byte for byte, so the checksum covers the exact bytes of the data and any
// change to the envelope itself is caught as well.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct PrefsRecord {
    // CRC-32 as zlib computes it (reflected polynomial 0xEDB88320).
    static std::uint32_t Crc32(std::string_view bytes);
    static std::string Wrap(std::string_view data);
    // On success data views into file; otherwise why says what was wrong.
    static bool Unwrap(std::string_view file, std::string_view& data, std::string& why);
};

} // namespace engine
