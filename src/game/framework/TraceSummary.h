#pragma once
// Short JSON texts that describe a signal's payload in a trace. Game types that travel in signals
// add an overload beside themselves (declared here so every signal can see it).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RecyclingHeap.h"
#include "engine/math/Math.h"

namespace game {

class HarvesterMachine;
class HarvestResource;
class PlantData;
class LevelData;
class LevelsSettings;
class PlayerData;
class SkinGroup;
class SkinData;
class CellData;
struct LeaderboardData;
struct GameOverData;
enum class GameState : int;

// Counted during play, a key per kind as it is first gathered: the nodes come from the recycling
// heap, so a new kind mid-match does not reach for the system heap.
using PlantCountMap = engine::recycling_heap::UnorderedMap<PlantData*, int>;
using PlayerDataList = std::vector<PlayerData*>;

std::string TraceSummary(bool v);
std::string TraceSummary(int v);
std::string TraceSummary(float v);
std::string TraceSummary(const engine::Vector2& v);
std::string TraceSummary(const engine::Vector3& v);
std::string TraceSummary(GameState s);
std::string TraceSummary(const GameOverData& d);
// A harvester names its player: {"index", "name", "bot", "skin"}.
std::string TraceSummary(HarvesterMachine* h);
std::string TraceSummary(const PlantCountMap* m);
// The players in the list's order: [{"index", "harvested"}, ...].
std::string TraceSummary(const PlayerDataList* l);

// Anything else: whether it was set.
template <class T> std::string TraceSummary(T* p) {
    return p ? "\"set\"" : "null";
}

} // namespace game
