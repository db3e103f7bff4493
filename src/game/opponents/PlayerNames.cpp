#include "game/opponents/PlayerNames.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace game {

std::string PlayerNames::Roll() {
    if (_rndList.empty()) _rndList = _names;
    if (_rndList.empty()) return {};
    int i = engine::Random::Range(0, static_cast<int>(_rndList.size()));
    std::string name = std::move(_rndList[static_cast<std::size_t>(i)]);
    _rndList.erase(_rndList.begin() + i);
    return name;
}

PlayerNames PlayerNames::Load(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw engine::AssetError(std::string(path) + ": file not found under " +
                                 engine::Resources::Root().string());
    return Parse(*text, path);
}

PlayerNames PlayerNames::Parse(std::string_view text, std::string_view file) {
    const std::string where(file);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::AssetError(where + ": malformed JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("names") || !doc["names"].is_array() || doc["names"].empty())
        throw engine::AssetError(where + ": /names: a non-empty list of names is required");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc["names"].size(); ++i) {
        const auto& n = doc["names"][i];
        if (!n.is_string() || n.get<std::string>().empty())
            throw engine::AssetError(where + ": /names/" + std::to_string(i) + ": expected a non-empty text");
        names.push_back(n.get<std::string>());
    }
    PlayerNames result;
    result.SetName(std::string(file));
    result.SetNames(std::move(names));
    return result;
}

} // namespace game
