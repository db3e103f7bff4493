#pragma once
// Reads the key -> text table of a culture from "Localization/<culture>/locale": one "key:text" per
// line, "//" comments. The table lives for the process; a load empties it and fills it again in
// place, so references to it stay valid.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reactive/Subject.h"

namespace game {

class LocalizationLoader {
public:
    static constexpr std::string_view LocalizationDir = "Localization";
    static constexpr std::string_view LocaleFileName = "locale";
    static constexpr std::size_t MaxLocaleBytes = 1 << 20;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

    // The table; the first call loads the current culture's texts (CultureManager).
    static const Table& Localization();
    // Loads the culture of the last load again (new texts on disk replace the old).
    static void ReloadResources();
    // Empties the table, then fills it from the culture's resource when there is one.
    static void LoadResources(std::string_view culture);
    // Reads the culture's resource into PreLoadedCache; true when it exists.
    static bool LoadCheckCulture(std::string_view culture);
    // "Localization/<culture>/locale", or empty for a name that is not a plain culture name (a
    // name could otherwise reach outside the folder).
    static std::string ConstructCulturePath(std::string_view culture);
    // Adds the lines of `text` to `into`; a later line with the same key replaces the earlier one.
    static void Parse(std::string_view text, Table& into);

    // Fired after every load that found its resource.
    static engine::IObservable<const Table*>& LocalLocaleLoaded() { return _localLocaleLoaded; }
    static const std::string& LoadedCulture() { return _loadedCulture; }
    static const std::unordered_map<std::string, std::optional<std::string>>& PreLoadedCache() {
        return _preLoadedCache;
    }

    // Forgets the table and the cache (tests start from a first run).
    static void ResetForTests();

private:
    static inline Table _localeKvp;
    static inline bool _attempted = false;
    static inline std::string _loadedCulture;
    static inline std::unordered_map<std::string, std::optional<std::string>> _preLoadedCache;
    static inline engine::Subject<const Table*> _localLocaleLoaded;
};

} // namespace game
