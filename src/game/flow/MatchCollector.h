#pragma once
// What the screens around a match do with its result, for runs that have no screens (headless
// matches, the window before the menus): the game-over screen records the field's best, and back
// in the menu the earned plants count toward the next field, which may open.
#include "game/framework/TraceSummary.h"

namespace game {

class IngameManager;
class LevelsSettings;

class MatchCollector {
public:
    // The best percentage of the field just played, when it beats the stored one.
    static void RecordBest(const IngameManager& ingame);
    // Adds the earned plants (unless the last field is open already) and opens the next field when
    // they complete its requirements; fires LevelUnlocked unless the field opened is the last one.
    // Returns whether a field opened.
    static bool CollectAndUnlock(const IngameManager& ingame, LevelsSettings& levels);
};

} // namespace game
