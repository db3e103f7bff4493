/*
 * Backs the game's page in the debug console. The constructor fills the page through Describe(),
 * before Awake() makes the object reachable through Current(). Value setters store a value and
 * announce its name, while the actions reach out to the scene's machines, the running GameFlow,
 * the main menu or the save record. Storing a time scale does not apply it: the engine's clock
 * changes only when SetTimeScale() or ResetTimeScale() runs. The leaderboard actions change the
 * record in memory and do not call Save() themselves.
 */
#include "game/presentation/debug/DebugOptions.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/progress/GameData.h"
#include "game/records/GameFlow.h"

namespace game {

namespace {
// The page calls are given a std::string, and a string_view does not convert to one implicitly.
std::string Category(std::string_view s) {
    return std::string(s);
}
} // namespace

DebugOptions::DebugOptions(engine::GameObject& owner) : engine::Component(owner) {
    Describe();
}

void DebugOptions::Awake() {
    if (!_current) _current = this;
}

// Only the current object clears the slot, so destroying a second one leaves the first in place.
// After the current one goes, the slot stays empty until another object's Awake().
void DebugOptions::OnDestroy() {
    if (_current.Get() == this) _current = nullptr;
}

void DebugOptions::OnPropertyChanged(const std::string& name) {
    _propertyChanged.OnNext(name);
}

void DebugOptions::VibroType(VibroTypes value) {
    // Setting the same value again announces nothing. The new value is stored before the name goes
    // out, so a listener that reads the property back sees it.
    if (_vibroType == value) return;
    _vibroType = value;
    OnPropertyChanged("VibroType");
}

void DebugOptions::TimeScale(float value) {
    if (_timeScale == value) return;
    _timeScale = value;
    OnPropertyChanged("TimeScale");
}

void DebugOptions::SheafAmount(int value) {
    if (_sheafAmount == value) return;
    _sheafAmount = value;
    OnPropertyChanged("SheafAmount");
}

// The stored _timeScale is left alone, so a later SetTimeScale() brings the tester's value back.
void DebugOptions::ResetTimeScale() {
    engine::Time::timeScale = 1;
}

void DebugOptions::SetTimeScale() {
    // The setter stores whatever it is given, so the limits are enforced here: a stored 5 runs the
    // game at 3, and 0 stops scaled time.
    engine::Time::timeScale = std::clamp(_timeScale, MinTimeScale, MaxTimeScale);
}

void DebugOptions::KillAllBots() {
    // The machines are gathered before the first one dies, so the search is over by the time
    // deaths start changing the scene.
    std::vector<HarvesterMachine*> harvesters;
    gameObject().scene().FindObjectsOfType(harvesters);
    for (HarvesterMachine* h : harvesters)
        if (!h->IsPlayer()) h->CheatDeath();
}

void DebugOptions::TriggerTimeout() {
    // Without a running GameFlow there is no match to end, and the action does nothing.
    if (GameFlow* flow = GameFlow::Instance()) flow->ForceTimeout();
}

void DebugOptions::UnlockNextLevel() {
    // The menu is asked for at each press and not kept, since it is lent only while it is the top
    // screen.
    if (IMainMenuDebug* menu = TopMainMenu()) menu->UnlockNextLevel();
}

void DebugOptions::LevelUnlockDebug() {
    if (IMainMenuDebug* menu = TopMainMenu()) menu->LevelUnlockDebug();
}

void DebugOptions::LevelUnlockRandomDebug() {
    if (IMainMenuDebug* menu = TopMainMenu()) menu->LevelUnlockRandomDebug();
}

void DebugOptions::ForceLeaderboardToFirst() {
    // Works on a copy and hands it back through the setter, so the change event fires; writing to
    // the record directly would leave its listeners with the old place.
    LeaderboardData data = GameData::LeaderboardData();
    data.Position = 1;
    GameData::SetLeaderboardData(data);
}

void DebugOptions::DecreaseLeaderboardPositionBy(int n) {
    LeaderboardData data = GameData::LeaderboardData();
    // In 64 bits: a damaged record may hold a place near the int limits.
    const long long p = static_cast<long long>(data.Position) - n;
    // A lower number is a better place and 1 is the best: 120 less 50 gives 70, while 30 less 50
    // would be -20 and becomes 1. The upper bound matters for a negative n, which moves the place
    // the other way.
    data.Position = p < 2 ? 1 : static_cast<int>(std::min<long long>(p, std::numeric_limits<int>::max()));
    GameData::SetLeaderboardData(data);
    engine::Log::Infof("DebugOptions:: Decreased leaderboard position to {}", data.Position);
}

void DebugOptions::Describe() {
    using engine::OptionEnumValue;
    // The page handles values as double, so the enum goes out as its number and comes back through
    // int.
    _page.AddEnum(
        Category(VIBRO_CATEGORY_KEY), "VibroType",
        {{"Selection", static_cast<int>(VibroTypes::Selection)},
         {"Success", static_cast<int>(VibroTypes::Success)},
         {"Warning", static_cast<int>(VibroTypes::Warning)},
         {"Failure", static_cast<int>(VibroTypes::Failure)},
         {"LightImpact", static_cast<int>(VibroTypes::LightImpact)},
         {"MediumImpact", static_cast<int>(VibroTypes::MediumImpact)},
         {"HeavyImpact", static_cast<int>(VibroTypes::HeavyImpact)}},
        [this] { return static_cast<double>(_vibroType); },
        [this](double v) { VibroType(static_cast<VibroTypes>(static_cast<int>(v))); });
    _page.AddAction(Category(VIBRO_CATEGORY_KEY), "SetVibroType", [this] { SetVibroType(); });

    _page.AddFloat(
        Category(CATEGORY_GAMEPLAY_TIME), "TimeScale", [this] { return _timeScale; },
        [this](double v) { TimeScale(static_cast<float>(v)); },
        engine::OptionRange{MinTimeScale, MaxTimeScale, TimeScaleStep});
    _page.AddAction(Category(CATEGORY_GAMEPLAY_TIME), "ResetTimeScale", [this] { ResetTimeScale(); });
    _page.AddAction(Category(CATEGORY_GAMEPLAY_TIME), "SetTimeScale", [this] { SetTimeScale(); });

    // The cast to int drops any fraction, so 2.9 is stored as 2.
    _page.AddInt(
        Category(CATEGORY_GAMEPLAY_SPAWN), "SheafAmount", [this] { return _sheafAmount; },
        [this](double v) { SheafAmount(static_cast<int>(v)); });

    _page.AddAction(Category(CATEGORY_GAMEPLAY), "KillAllBots", [this] { KillAllBots(); });
    _page.AddAction(Category(CATEGORY_GAMEPLAY), "TriggerTimeout", [this] { TriggerTimeout(); });

    _page.AddAction(Category(CATEGORY_PROGRESS), "UnlockNextLevel", [this] { UnlockNextLevel(); });
    _page.AddAction(Category(CATEGORY_PROGRESS), "LevelUnlockDebug", [this] { LevelUnlockDebug(); });
    _page.AddAction(Category(CATEGORY_PROGRESS), "LevelUnlockRandomDebug",
                    [this] { LevelUnlockRandomDebug(); });

    _page.AddAction(Category(CATEGORY_LEADERBOARD), "ForceLeaderboardToFirst",
                    [this] { ForceLeaderboardToFirst(); });
    _page.AddAction(Category(CATEGORY_LEADERBOARD), "DecreaseLeaderboardPositionByFifty",
                    [this] { DecreaseLeaderboardPositionByFifty(); });
    _page.AddAction(Category(CATEGORY_LEADERBOARD), "DecreaseLeaderboardPositionByThousand",
                    [this] { DecreaseLeaderboardPositionByThousand(); });
    _page.AddAction(Category(CATEGORY_LEADERBOARD), "DecreaseLeaderboardPositionByFThousand",
                    [this] { DecreaseLeaderboardPositionByFThousand(); });
    _page.AddAction(Category(CATEGORY_LEADERBOARD), "DecreaseLeaderboardPositionByTenThousand",
                    [this] { DecreaseLeaderboardPositionByTenThousand(); });
}

} // namespace game
