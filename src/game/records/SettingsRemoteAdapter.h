#pragma once
// Base of the settings assets that serve key-value entries: the authored list, and a lookup built
// from it by PushLocalDefaults. Getters of a missing key return the type's neutral value.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/records/LocalSettingsData.h"

namespace game {

class SettingsRemoteAdapter {
public:
    virtual ~SettingsRemoteAdapter() = default;

    // The asset's type name, for log prefixes.
    virtual std::string_view TypeName() const = 0;
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Rebuilds the lookup from the list; the first entry of an id wins, later ones are logged and skipped.
    virtual void PushLocalDefaults();

    const LocalSettingsData* FetchLocalData(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInt(std::string_view name) const;
    std::int64_t GetLong(std::string_view name) const;
    // "" for a missing key; the reference stays valid until the next PushLocalDefaults.
    const std::string& GetString(std::string_view name) const;

    const std::vector<LocalSettingsData>& LocalProperties() const { return _localProperties; }
    // Takes effect at the next PushLocalDefaults.
    void SetLocalProperties(std::vector<LocalSettingsData> properties) {
        _localProperties = std::move(properties);
    }

protected:
    // "TypeName:: (name) ". Written here until the data-asset base offers it.
    std::string NamePrefix() const;

    std::vector<LocalSettingsData> _localProperties;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Copies, so editing the list cannot leave the lookup pointing at moved entries.
    std::unordered_map<std::string, LocalSettingsData, NameHash, std::equal_to<>> LocalLookup;
    std::string _name;
};

} // namespace game
