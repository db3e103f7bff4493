#pragma once
// Binding shortcuts through the scene's Locale, and the marker helpers of multi-key texts.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ILocalizedText;

class LocaleExt {
public:
    // Without a Locale in the scene the text is filled once and stays unbound.
    static void Bind(ILocalizedText& text, std::string_view key);
    // Parameters used as they are.
    static void BindFormat(ILocalizedText& text, std::string_view key, std::vector<std::string> formatParams);
    // Parameters are keys, looked up.
    static void BindFormatLocalizeParams(ILocalizedText& text, std::string_view key,
                                         std::vector<std::string> formatParams);
    static void BindMultikey(ILocalizedText& text, std::string_view key, char separator, bool checkIfExists);

    // Whether `s` contains one of `list` (an empty entry matches nothing).
    static bool HasIgnoreString(std::string_view s, const std::vector<std::string>& list);
    // `s` with every occurrence of each entry of `list` removed.
    static std::string RemoveSymbols(std::string_view s, const std::vector<std::string>& list);
};

} // namespace game
