#pragma once
// The game's own resources by path under assets/ ("config/game_config.json",
// "Localization/en-US/locale"). A path without an extension also finds ".json" and ".txt".
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The file a resource path names, or nothing when there is none.
    static std::optional<std::filesystem::path> Locate(std::string_view path);
    // The file's text, cut one byte past MaxTextBytes: a reader with a smaller bound refuses it by its
    // size, and a huge file never fills memory.
    static constexpr std::size_t MaxTextBytes = 64 << 20;
    static std::optional<std::string> LoadText(std::string_view path);
};

// A loader's error: names the file, the JSON pointer of the field and the problem. Thrown by
// loaders of authored data only; start-up catches it and stops with its message.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
