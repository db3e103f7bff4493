#pragma once
// One key-value entry of a settings asset. SettingType says which value field the author meant;
// the getters of SettingsRemoteAdapter do not check it.
#include <cstdint>
#include <string>

namespace game {

enum class SettingType : int {
    Undefined = 0,
    Float = 1,
    Int = 2,
    Bool = 3,
    Long = 4,
    String = 5,
};

struct LocalSettingsData {
    std::string Id;
    bool UseRemoteSettings = false; // nothing fetches remote values yet; the local one is always served
    game::SettingType SettingType = game::SettingType::Undefined;
    float FloatValue = 0.0f;
    int IntValue = 0;
    std::int64_t LongValue = 0;
    bool BoolValue = false;
    std::string StringValue;

    bool operator==(const LocalSettingsData&) const = default;
};

} // namespace game
