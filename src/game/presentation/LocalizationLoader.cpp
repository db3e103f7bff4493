/*
 * Loads one culture's text file and parses its key:value lines into the shared table that lookups
 * read. The first call to Localization triggers the load; a direct load or reload clears the same
 * table and fills it again. LoadCheckCulture reads the file and stores the result in the cache,
 * from which LoadResources parses it and then notifies the subscribers. A culture that can't be
 * read leaves the table empty and sends no notification.
 */
#include "game/presentation/LocalizationLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/SupportedCultures.h"

namespace game {
namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The name becomes a directory in the resource path, so separators and dots are refused: "en-US"
// passes, "a/b" and "a.b" don't.
bool IsPlainCultureName(std::string_view culture) {
    if (culture.empty() || culture.size() > 32) return false;
    for (char c : culture) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

void ParseLine(std::string_view line, LocalizationLoader::Table& into) {
    // Pieces between colons; empty pieces are dropped, so "a::b" and "a:b:" both read as a:b.
    std::string_view key;
    std::string value;
    bool haveKey = false;
    std::size_t start = 0;
    // The <= also visits the empty piece after a final colon, which is then dropped like the
    // others.
    while (start <= line.size()) {
        std::size_t end = line.find(':', start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view piece = line.substr(start, end - start);
        if (!piece.empty()) {
            if (!haveKey) {
                key = piece;
                haveKey = true;
            } else {
                // Pieces are never empty here, so an empty value means this is the first one and
                // needs no colon: "k:x::y" gives "x:y".
                if (!value.empty()) value += ':';
                value += piece;
            }
        }
        start = end + 1;
    }
    // A line made only of colons has no key. A key without further pieces is kept with an empty
    // value.
    if (!haveKey || key.starts_with("//")) return;
    // `key` is still a view into the line; it becomes a string only when a new entry is made. For
    // a repeated key the later line replaces the value.
    auto it = into.find(key);
    if (it == into.end())
        into.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}
} // namespace

const LocalizationLoader::Table& LocalizationLoader::Localization() {
    if (!_attempted) {
        // Reading the current culture may itself load its table (the first SetLanguage does).
        std::string culture = CultureManager::CurrentCulture();
        // Tested again because the call above may have done the load; without this the file would
        // be parsed twice.
        if (!_attempted) LoadResources(culture);
    }
    return _localeKvp;
}

void LocalizationLoader::ReloadResources() {
    LoadResources(_loadedCulture.empty() ? SupportedCultures::English : std::string_view(_loadedCulture));
}

void LocalizationLoader::LoadResources(std::string_view culture) {
    // Set before anything can fail or call back, so a failed load isn't retried on each lookup and
    // a subscriber that reads the table doesn't start another load.
    _attempted = true;
    _localeKvp.clear();
    // ReloadResources passes a view of this very string, so it must not be cleared before the
    // assignment.
    _loadedCulture = culture;
    if (!LoadCheckCulture(culture)) return;
    const std::optional<std::string>& text = _preLoadedCache[std::string(culture)];
    // The dereference relies on LoadCheckCulture having returned true, which means it has just
    // stored a text under this key.
    Parse(*text, _localeKvp);
    _localLocaleLoaded.OnNext(&_localeKvp);
}

bool LocalizationLoader::LoadCheckCulture(std::string_view culture) {
    std::string path = ConstructCulturePath(culture);
    std::optional<std::string> text;
    if (path.empty())
        engine::Log::Warningf("LocalizationLoader:: \"{}\" is not a culture name", culture);
    else
        text = engine::Resources::LoadText(path);
    // The game's own tables are a few kilobytes; a huge file is damaged, and its keys show instead.
    if (text && text->size() > MaxLocaleBytes) {
        engine::Log::Warningf("LocalizationLoader:: {} is over {} bytes; its texts are not read", path,
                              MaxLocaleBytes);
        text.reset();
    }
    bool found = text.has_value();
    // A failure is stored too, as an empty optional, replacing any text cached earlier for the
    // culture.
    _preLoadedCache[std::string(culture)] = std::move(text);
    return found;
}

std::string LocalizationLoader::ConstructCulturePath(std::string_view culture) {
    if (!IsPlainCultureName(culture)) return {};
    std::string path(LocalizationDir);
    path += '/';
    path += culture;
    path += '/';
    path += LocaleFileName;
    return path;
}

// Adds to `into` without clearing it; LoadResources does that beforehand. Only '\n' ends a line,
// so the '\r' of a Windows line ending stays in the piece, and Locale strips it from values on
// lookup.
void LocalizationLoader::Parse(std::string_view text, Table& into) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of a key.
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank lines are skipped here, and a last line without a newline is still parsed.
        if (end > start) ParseLine(text.substr(start, end - start), into);
        start = end + 1;
    }
}

void LocalizationLoader::ResetForTests() {
    _localeKvp.clear();
    // Makes the next Localization call load again; subscribers to the loaded event are kept.
    _attempted = false;
    _loadedCulture.clear();
    _preLoadedCache.clear();
}

} // namespace game
