#pragma once
// The cultures the game ships texts for; each names a folder under assets/Localization.
#include <array>
#include <string_view>

namespace game {

struct SupportedCultures {
    static constexpr std::string_view English = "en-US";
    static constexpr std::string_view Russian = "ru-RU";
    static constexpr std::string_view Ukrainian = "uk-UA";
    static constexpr std::array<std::string_view, 3> Cultures{English, Russian, Ukrainian};

    static constexpr bool IsSupported(std::string_view name) {
        for (std::string_view c : Cultures)
            if (c == name) return true;
        return false;
    }
};

} // namespace game
