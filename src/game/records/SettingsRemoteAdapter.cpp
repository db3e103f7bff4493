/*
 * Serves settings by id from a hash map that PushLocalDefaults copies out of the authored list.
 * Until that has run, the getters find nothing and return neutral values.
 */
#include "game/records/SettingsRemoteAdapter.h"

#include "engine/core/Log.h"

namespace game {

std::string SettingsRemoteAdapter::NamePrefix() const {
    std::string prefix(TypeName());
    prefix += ":: (";
    prefix += _name;
    prefix += ") ";
    return prefix;
}

void SettingsRemoteAdapter::PushLocalDefaults() {
    // Destroys the old entries, so pointers from FetchLocalData must not be kept across this call.
    LocalLookup.clear();
    for (const LocalSettingsData& entry : _localProperties) {
        if (LocalLookup.contains(entry.Id)) {
            engine::Log::Warning(NamePrefix() + "Contains duplicate of local settings. Id - " + entry.Id +
                                 " Ignoring.");
            continue;
        }
        LocalLookup.emplace(entry.Id, entry);
    }
}

const LocalSettingsData* SettingsRemoteAdapter::FetchLocalData(std::string_view name) const {
    // The transparent hash and comparison let a string_view be searched without building a
    // std::string.
    auto it = LocalLookup.find(name);
    return it == LocalLookup.end() ? nullptr : &it->second;
}

float SettingsRemoteAdapter::GetFloat(std::string_view name) const {
    const LocalSettingsData* entry = FetchLocalData(name);
    // An entry authored with only IntValue = 5 yields 0.0 here, the same result as a missing key.
    return entry ? entry->FloatValue : 0.0f;
}

bool SettingsRemoteAdapter::GetBool(std::string_view name) const {
    const LocalSettingsData* entry = FetchLocalData(name);
    return entry ? entry->BoolValue : false;
}

int SettingsRemoteAdapter::GetInt(std::string_view name) const {
    const LocalSettingsData* entry = FetchLocalData(name);
    return entry ? entry->IntValue : 0;
}

std::int64_t SettingsRemoteAdapter::GetLong(std::string_view name) const {
    const LocalSettingsData* entry = FetchLocalData(name);
    return entry ? entry->LongValue : 0;
}

const std::string& SettingsRemoteAdapter::GetString(std::string_view name) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    const LocalSettingsData* entry = FetchLocalData(name);
    return entry ? entry->StringValue : empty;
}

} // namespace game
