/*
 * Maps the platform's locale list to a supported culture and keeps the culture shown in static
 * state. Both the system culture and the current one are worked out on first read, and clearing
 * either makes the next read choose again. Changes go through SetLanguage, which settles on a
 * culture with texts, loads them and then notifies subscribers.
 */
#include "game/presentation/CultureManager.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "game/presentation/LocalizationLoader.h"

namespace game {
namespace {
// Changes ASCII letters only, independent of the C locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "ru_RU" and "RU-ru" compare equal to "ru-RU".
bool SameCultureName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '_' ? '-' : Lower(a[i]);
        char y = b[i] == '_' ? '-' : Lower(b[i]);
        if (x != y) return false;
    }
    return true;
}

// Cuts at the first separator: "pt-BR" gives "pt", and a name without one comes back whole. The
// result points into the argument's text and must not outlive it.
std::string_view Language(std::string_view locale) {
    std::size_t cut = locale.find_first_of("-_");
    return cut == std::string_view::npos ? locale : locale.substr(0, cut);
}
} // namespace

const std::string& CultureManager::SystemCulture() {
    if (_systemCulture.empty())
        _systemCulture = CultureForLocales(_source ? _source() : PlatformPreferredLocales());
    return _systemCulture;
}

const std::string& CultureManager::CurrentCulture() {
    // The first read therefore also loads texts and fires CultureChanged.
    if (_currentCulture.empty()) SetLanguage(SystemCulture());
    return _currentCulture;
}

void CultureManager::SetLanguage(std::string_view language) {
    if (LocalizationLoader::LoadCheckCulture(language)) {
        _currentCulture = language;
    } else {
        engine::Log::Warningf("CultureManager:: No texts for culture \"{}\", using {}", language,
                              DefaultCulture);
        _currentCulture = DefaultCulture;
    }
    // Loaded before the notification, because subscribers look up their texts as soon as they are
    // told.
    LocalizationLoader::LoadResources(_currentCulture);
    _cultureChanged.OnNext(_currentCulture);
}

std::string CultureManager::CultureForLocales(const std::vector<std::string>& preferred) {
    // Each locale gets both tries before the next is looked at, so the order of preference
    // outweighs an exact match: if pt-BR and en-US were supported, "pt-PT" then "en-US" would give
    // pt-BR.
    for (const std::string& locale : preferred) {
        for (std::string_view culture : SupportedCultures::Cultures)
            if (SameCultureName(locale, culture)) return std::string(culture);
        std::string_view language = Language(locale);
        if (language.empty()) continue;
        for (std::string_view culture : SupportedCultures::Cultures)
            if (SameCultureName(language, Language(culture))) return std::string(culture);
    }
    return std::string(DefaultCulture);
}

void CultureManager::SetPreferredLocalesSource(PreferredLocalesSource source) {
    _source = std::move(source);
    // The cached answer came from the former source. The culture shown stays as it is.
    _systemCulture.clear();
}

void CultureManager::ResetForTests() {
    _systemCulture.clear();
    _currentCulture.clear();
}

std::vector<std::string> CultureManager::PlatformPreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null; the country can be null in any
    // entry.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) {
            name += '-';
            name += l->country;
        }
        out.push_back(std::move(name));
    }
    // One call frees the whole array with its strings, which were copied into out above.
    SDL_free(locales);
    return out;
}

} // namespace game
