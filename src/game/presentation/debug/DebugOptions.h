#pragma once
// The game's page in the debug console: a few stored values and the actions a tester reaches for
// (time scale, killing the bots, ending the match, unlocking fields, moving the world place). The
// console shows Page(); tests drive the same page.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/debugconsole/OptionsObject.h"
#include "engine/reactive/Subject.h"
#include "game/records/VibroTypes.h"

namespace game {

// What the main menu lends the debug page while it is the top screen. The menu lives above this
// folder, so it implements this and the screens hand it over through DebugOptions::mainMenu.
class IMainMenuDebug {
public:
    virtual ~IMainMenuDebug() = default;
    virtual void UnlockNextLevel() = 0;
    virtual void LevelUnlockDebug() = 0;
    virtual void LevelUnlockRandomDebug() = 0;
};

class DebugOptions : public engine::Component {
public:
    static constexpr std::string_view CONFIG_CATEGORY_KEY = "GameSettings";
    static constexpr std::string_view VIBRO_CATEGORY_KEY = "GameSettings.Vibro";
    static constexpr std::string_view CATEGORY_GAMEPLAY = "Gameplay";
    static constexpr std::string_view CATEGORY_GAMEPLAY_TIME = "Gameplay. Time";
    static constexpr std::string_view CATEGORY_GAMEPLAY_SPAWN = "Gameplay. Spawn";
    static constexpr std::string_view CATEGORY_PROGRESS = "Progress";
    static constexpr std::string_view CATEGORY_LEADERBOARD = "Leaderboard";

    static constexpr float MinTimeScale = 0;
    static constexpr float MaxTimeScale = 3;
    static constexpr float TimeScaleStep = 0.1f;

    explicit DebugOptions(engine::GameObject& owner);

    // The one options object (the first created wins); null when there is none.
    static DebugOptions* Current() { return _current.Get(); }

    engine::OptionsObject& Page() { return _page; }
    // The name of every property that changes.
    engine::IObservable<std::string>& PropertyChanged() { return _propertyChanged; }
    void OnPropertyChanged(const std::string& name);

    // The main menu's actions when the main menu is the top screen, else null. Unset (no menu yet),
    // the progress actions do nothing.
    std::function<IMainMenuDebug*()> mainMenu;

    VibroTypes VibroType() const { return _vibroType; }
    void VibroType(VibroTypes value);
    float TimeScale() const { return _timeScale; }
    void TimeScale(float value);
    int SheafAmount() const { return _sheafAmount; }
    void SheafAmount(int value);

    void SetVibroType() {}
    void ResetTimeScale();
    void SetTimeScale();
    void KillAllBots();
    void TriggerTimeout();
    void UnlockNextLevel();
    void LevelUnlockDebug();
    void LevelUnlockRandomDebug();
    void ForceLeaderboardToFirst();
    void DecreaseLeaderboardPositionByFifty() { DecreaseLeaderboardPositionBy(50); }
    void DecreaseLeaderboardPositionByThousand() { DecreaseLeaderboardPositionBy(1000); }
    void DecreaseLeaderboardPositionByFThousand() { DecreaseLeaderboardPositionBy(5000); }
    void DecreaseLeaderboardPositionByTenThousand() { DecreaseLeaderboardPositionBy(10000); }
    void DecreaseLeaderboardPositionBy(int n);

    void Awake() override;
    void OnDestroy() override;

private:
    void Describe();
    IMainMenuDebug* TopMainMenu() const { return mainMenu ? mainMenu() : nullptr; }

    static inline engine::Ref<DebugOptions> _current;
    engine::OptionsObject _page;
    engine::Subject<std::string> _propertyChanged;
    VibroTypes _vibroType = VibroTypes::Selection;
    float _timeScale = 1;
    int _sheafAmount = 1;
};

} // namespace game
