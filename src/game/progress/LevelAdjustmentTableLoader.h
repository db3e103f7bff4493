#pragma once
// Reads the level adjustment table (assets/levels/level_adjustment_table.json). Loud: a bad file
// throws engine::AssetError naming the file, the JSON pointer and the problem. Given the catalogue,
// every row must name one of its levels.
#include <memory>
#include <string_view>

#include "game/progress/LevelAdjustmentTable.h"

namespace game {

class LevelsSettings;

class LevelAdjustmentTableLoader {
public:
    static constexpr std::string_view kPath = "levels/level_adjustment_table.json";

    static std::shared_ptr<LevelAdjustmentTable> Load(LevelsSettings* catalogue = nullptr,
                                                      std::string_view path = kPath);
    static std::shared_ptr<LevelAdjustmentTable> Parse(std::string_view text, std::string_view file,
                                                       LevelsSettings* catalogue = nullptr);
};

} // namespace game
