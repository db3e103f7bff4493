#pragma once
// Looks texts up by key and keeps text elements bound to their keys: a bound element is filled at
// once and again on every culture change. Multi-key texts join the texts of several keys, with
// marker strings that skip a piece or insert it literally.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/framework/Singleton.h"
#include "game/presentation/LocaleBinding.h"
#include "game/presentation/LocalizationLoader.h"

namespace engine {
class Scene;
}

namespace game {

class Locale : public Singleton<Locale> {
public:
    explicit Locale(engine::GameObject& owner);
    ~Locale() override;

    // A piece holding one of these is inserted as it stands, without them.
    std::vector<std::string> CombineWithoutProcessing{"$"};
    // A piece holding one of these is skipped.
    std::vector<std::string> IgnoreStrings{"*"};

    // The key's text without control characters; empty for an empty or unknown key.
    static std::string GetLocal(std::string_view key) { return GetValue(key); }
    static std::string GetValue(std::string_view key);
    static bool ContainsKey(std::string_view key);
    // Every control character removed (line breaks, tabs, carriage returns, C1 controls).
    static std::string StripControl(std::string_view message);
    static void ReloadResources();

    // The pieces of `key` between `separator`s, each looked up (or skipped, or kept literally).
    std::string ParsedValue(std::string_view key, char separator) const {
        return ParsedValue(key, separator, IgnoreStrings, CombineWithoutProcessing);
    }
    static std::string ParsedValue(std::string_view key, char separator,
                                   const std::vector<std::string>& ignore,
                                   const std::vector<std::string>& combine);
    // The key's text as a composite format ({0}, {1}, ...) over the parameters, which are keys when
    // `localizeParams`. Empty when the key has no text.
    static std::string FormatValue(std::string_view key, bool localizeParams,
                                   const std::vector<std::string>& params);

    void Bind(ILocalizedText& text, std::string_view key);
    void BindFormat(ILocalizedText& text, std::string_view key, bool localizeParams,
                    std::vector<std::string> formatParams);
    void BindMultikey(ILocalizedText& text, std::string_view key, char separator, bool checkIfEmpty);

    // Drops the bindings whose text element is gone (also done when the active scene changes).
    void RemoveDeadBindings();
    std::size_t BindingCount() const { return _bindings.size(); }

    void OnDestroy() override;

private:
    LocaleBinding& BindingFor(ILocalizedText& text);
    void Localize(LocaleBinding& binding) const;
    void OnCultureChanged(std::uint64_t id);
    void DisposeBindings();
    // Appends the key's text without control characters; false when the key has no text.
    static bool AppendValue(std::string& out, std::string_view key);

    std::unordered_map<std::uint64_t, LocaleBinding> _bindings;
    std::vector<std::uint64_t> _bindingsBuffer;
    const engine::Scene* _lastActiveScene = nullptr;
};

} // namespace game
