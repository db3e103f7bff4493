#pragma once
// Loud reading of one authored JSON asset. A missing or malformed file, or a field of the wrong type,
// throws engine::AssetError with one line naming the file, the JSON pointer and the problem. A key
// nobody reads is logged as a warning and skipped ("_comment" is the author's note and stays quiet).
// A key that is absent leaves its field alone, so fields keep their code defaults.
// Sizes are bounded: a file larger than MaxFileBytes, a text nested deeper than MaxDepth, a string
// longer than MaxText and a list longer than MaxEntries (or the reader's own limit) are refused, so a
// damaged file cannot run the machine out of memory; the limits stand well above what the game's own
// data uses.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace game {

class JsonAssetReader {
public:
    using EnumNames = std::initializer_list<std::pair<std::string_view, int>>;
    using ReadFields = std::function<void(JsonAssetReader&)>;

    static constexpr int MaxDepth = 32;
    static constexpr std::size_t MaxText = 4096;
    static constexpr std::size_t MaxEntries = 10000;
    static constexpr std::size_t MaxFileBytes = 16 << 20;

    // Reads a resource (a path under assets/) and walks its top-level object with `read`. `owner`
    // prefixes the warnings ("GameConfigLoader"). Returns the file name used in messages.
    static std::string ReadFile(std::string_view path, std::string_view owner, const ReadFields& read);
    // The same for text already in memory; `file` names it in messages.
    static void ReadText(std::string_view text, std::string_view file, std::string_view owner,
                         const ReadFields& read);

    void Read(std::string_view key, float& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, std::int64_t& out);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, std::vector<float>& out, std::size_t maxEntries = MaxEntries);
    void Read(std::string_view key, std::vector<std::string>& out, std::size_t maxEntries = MaxEntries);
    // "#RRGGBB" or "#RRGGBBAA"; an absent or empty text leaves `out` alone.
    void ReadColor(std::string_view key, engine::Color& out);
    // An enum is written as one of its names or as its number; 0, the value of a fresh record, is
    // accepted even when it has no name.
    void ReadEnumValue(std::string_view key, int& out, EnumNames names);
    template <class E> void ReadEnum(std::string_view key, E& out, EnumNames names) {
        int value = static_cast<int>(out);
        ReadEnumValue(key, value, names);
        out = static_cast<E>(value);
    }
    // These two return whether the key was there.
    bool ReadObject(std::string_view key, const ReadFields& read);
    // An array of objects; `read` sees each element in order.
    bool ReadObjects(std::string_view key, const ReadFields& read) {
        return ReadObjects(key, MaxEntries, read);
    }
    bool ReadObjects(std::string_view key, std::size_t maxEntries, const ReadFields& read);

    // For fields that have no usable default.
    void Require(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
    // Refuses a value above `limit`: "<what> is <value>, at most <limit>".
    void CheckAtMost(std::string_view key, double value, double limit, std::string_view what) const;

private:
    struct Source {
        std::string file;
        std::string owner;
    };
    JsonAssetReader(const nlohmann::json& node, const Source& source, std::string pointer);
    static void Walk(const nlohmann::json& node, const Source& source, std::string pointer,
                     const ReadFields& read);
    const nlohmann::json* Find(std::string_view key);
    const nlohmann::json* FindArray(std::string_view key, std::size_t maxEntries, std::string_view of);
    std::string PointerTo(std::string_view key) const;
    void WarnUnknownKeys() const;

    const nlohmann::json& _node;
    const Source& _source;
    std::string _pointer;
    std::vector<std::string> _read;
};

} // namespace game
