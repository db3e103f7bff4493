#pragma once
// The system's culture (from the platform's preferred locales) and the culture the game shows.
// Changing the culture loads its texts and tells every binding to localise again.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reactive/Subject.h"
#include "game/presentation/SupportedCultures.h"

namespace game {

class CultureManager {
public:
    // The culture whose texts always ship; what any other choice falls back to.
    static constexpr std::string_view DefaultCulture = SupportedCultures::English;

    // Preferred locales, best first, as "ll", "ll-CC" or "ll_CC".
    using PreferredLocalesSource = std::function<std::vector<std::string>()>;

    // Worked out once: the first preferred locale whose language the game ships, else DefaultCulture.
    static const std::string& SystemCulture();
    // The culture shown; the first read chooses SystemCulture.
    static const std::string& CurrentCulture();
    static void SetCurrentCulture(std::string_view culture) { SetLanguage(culture); }
    // The culture becomes `language` when its texts exist, else DefaultCulture; its texts are loaded
    // and CultureChanged fires.
    static void SetLanguage(std::string_view language);

    static engine::IObservable<std::string>& CultureChanged() { return _cultureChanged; }

    // The supported culture for a list of preferred locales (exact culture first, then language).
    static std::string CultureForLocales(const std::vector<std::string>& preferred);
    // Tests put a fixed list here; null restores the platform's list.
    static void SetPreferredLocalesSource(PreferredLocalesSource source);
    // Forgets the cached system and current culture (keeps the source).
    static void ResetForTests();

private:
    static std::vector<std::string> PlatformPreferredLocales();

    static inline std::string _systemCulture;
    static inline std::string _currentCulture;
    static inline PreferredLocalesSource _source;
    static inline engine::Subject<std::string> _cultureChanged;
};

} // namespace game
