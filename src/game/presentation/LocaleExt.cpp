/*
 * Sends each binding request to the Locale instance when there is one, and otherwise writes the
 * text once through Locale's static lookups. A text filled that way doesn't follow later culture
 * changes. The two marker helpers serve Locale::ParsedValue, which sorts and cleans its pieces
 * with them.
 */
#include "game/presentation/LocaleExt.h"

#include "game/presentation/ILocalizedText.h"
#include "game/presentation/Locale.h"

namespace game {

void LocaleExt::Bind(ILocalizedText& text, std::string_view key) {
    if (Locale* locale = Locale::Instance())
        locale->Bind(text, key);
    else
        text.SetText(Locale::GetValue(key));
}

void LocaleExt::BindFormat(ILocalizedText& text, std::string_view key,
                           std::vector<std::string> formatParams) {
    // The parameters are moved only in this branch, so the fallback still reads them intact.
    if (Locale* locale = Locale::Instance())
        locale->BindFormat(text, key, false, std::move(formatParams));
    else
        text.SetText(Locale::FormatValue(key, false, formatParams));
}

void LocaleExt::BindFormatLocalizeParams(ILocalizedText& text, std::string_view key,
                                         std::vector<std::string> formatParams) {
    if (Locale* locale = Locale::Instance())
        locale->BindFormat(text, key, true, std::move(formatParams));
    else
        text.SetText(Locale::FormatValue(key, true, formatParams));
}

void LocaleExt::BindMultikey(ILocalizedText& text, std::string_view key, char separator, bool checkIfExists) {
    if (Locale* locale = Locale::Instance())
        locale->BindMultikey(text, key, separator, checkIfExists);
    else
        text.SetText(Locale::ParsedValue(key, separator, {"*"}, {"$"}));
}

// The match may be anywhere in the piece, not just at its start.
bool LocaleExt::HasIgnoreString(std::string_view s, const std::vector<std::string>& list) {
    for (const std::string& marker : list)
        if (!marker.empty() && s.find(marker) != std::string_view::npos) return true;
    return false;
}

std::string LocaleExt::RemoveSymbols(std::string_view s, const std::vector<std::string>& list) {
    std::string out(s);
    for (const std::string& marker : list) {
        // An empty marker is found at every position and erases nothing, so the loop below would
        // never end.
        if (marker.empty()) continue;
        // The search resumes where the marker was cut out, so "$$x" loses both signs and gives
        // "x".
        for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
            out.erase(at, marker.size());
    }
    return out;
}

} // namespace game
