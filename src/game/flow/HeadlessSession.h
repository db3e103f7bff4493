#pragma once
// Plays matches with nobody watching and keeps one summary per match. The program's own headless run
// goes through the screens as a person would (play in the menu, collect on the result screen, the
// menu counting the plants and opening the next field); tests and benchmarks that measure matches
// may start each match directly instead, still after the menu has counted the last one.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/RecyclingHeap.h"
#include "engine/prefs/Prefs.h"
#include "game/records/GameState.h"

namespace game {

class GameManager;
class LevelsSettings;
class PlayerData;
class HarvesterMachine;

class HeadlessSession {
public:
    struct PlayerSummary {
        std::string name;
        bool bot = true;
        double harvested = 0; // percent of the field
        int trucks = 0;
        int kills = 0;
        int deaths = 0;
        int level = 1;
    };
    struct MatchSummary {
        GameOverReason result = GameOverReason::Undefined;
        std::string level;
        std::int64_t fieldTotal = 0;
        std::vector<PlayerSummary> players;
        float roundTime = 0;
        double gameSeconds = 0;
        long frames = 0;
        // Whether the save after the match wrote the record (a match the run ended in the middle of
        // the next one still counts as saved by the save on the way out).
        bool saved = true;
    };

    struct Options {
        int matches = 1;
        // Field to play: a number from 1, or an id; empty plays the last field the player opened.
        std::string level;
        LevelsSettings* levels = nullptr;
        // The screens play the session as a person would: the screens' autopilot presses play in the
        // menu and collect on the result screen. Off, the session starts each match itself once the
        // menu is done, and goes back to the menu at once after a game over.
        bool throughScreens = false;
    };

    HeadlessSession(GameManager& manager, Options options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool Done() const { return static_cast<int>(_summaries.size()) >= _options.matches; }
    // The field id the next match plays; empty when the asked-for field does not exist.
    std::string ChooseLevel() const;
    const std::vector<MatchSummary>& Summaries() const { return _summaries; }
    // Saves the record as the menu does after a match; the last match's summary says how it went.
    // The run calls it once more on its way out.
    engine::PrefsResult Save();
    // The summary as one JSON line (no newline).
    static std::string ToJson(const MatchSummary& s);

private:
    // Game seconds the session waits for the menu's collection before it plays on regardless.
    static constexpr double kMostMenuWait = 60;
    void StartWhenTheMenuIsDone(double waited);
    static bool MenuBusy();
    void PlayThroughTheMenu();
    void BackInTheMenu();
    MatchSummary Summarize();
    GameManager& _manager;
    Options _options;
    bool _played = false;
    double _matchStartTime = 0;
    long _matchStartFrame = 0;
    std::vector<MatchSummary> _summaries;
    engine::CompositeDisposable _subscriptions;
    engine::Disposable _menuWait;
    const std::vector<PlayerData*>* _players = nullptr;
    // Counted as harvesters die mid-match: nodes from the recycling heap.
    engine::recycling_heap::UnorderedMap<const HarvesterMachine*, int> _deaths;
};

} // namespace game
