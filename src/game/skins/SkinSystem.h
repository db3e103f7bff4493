#pragma once
// Owns the player's skin choice (group, skin and index within the group) and hands out bot skins so
// that, between two visits of the main menu, no bot shares a skin index with the player or another
// bot. The choice is process-wide and starts from the save record, which keeps the group id; the
// index is picked anew on every visit of the menu.
//
// Start-up: Start unlocks the default group, selects the saved group (or the default) with a fresh
// index and fires Hub::SkinSystemReady. SetupLevelSettings unlocks the groups of every field up to
// the last open one; LevelUnlocked unlocks and selects the new field's group; ChangeSkinTo selects
// a group keeping the index; MainMenuEntered picks a new index. The last two, and LevelUnlocked,
// also start a new cycle of bot indexes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class SkinGroup;
class SkinData;
class SkinGroupList;
class LevelsSettings;
class LevelData;

class SkinSystem : public engine::Component {
public:
    explicit SkinSystem(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::shared_ptr<SkinGroupList> skinGroupList;
    // Shows a skin on the main menu's harvester model (HarvesterUI::SetSkin), made visible only when
    // `show`. Unset where there is no menu model.
    std::function<void(SkinGroup& group, SkinData& skin, bool show)> setMenuSkin;

    // The player's choice; null before the first start.
    static SkinGroup* CurrentSkinGroup() { return _currentSkinGroup; }
    static SkinData* CurrentSkin() { return _currentSkin; }
    static int CurrentSkinIndex() { return _currentSkinIndex; }
    // The current skin's colour; white before the first start.
    static engine::Color PlayerColor();
    static SkinGroupList* Catalogue() { return _catalogue.get(); }

    // A skin for a new bot: a random group (locked or not) at an index nobody has had since the
    // last reset. Once every index but the player's is used, a new cycle begins (indexes repeat,
    // never the player's). Null without a catalogue.
    static SkinData* GetRandomSkinNoRepeat();
    // Starts a new cycle of bot indexes.
    static void ResetToInitialState();
    static const std::vector<int>& SkinIndexBuffer() { return _skinIndexBuffer; }
    static const std::vector<int>& UsedIndexes() { return _usedIndexes; }

    // Forgets the choice and the catalogue (between tests).
    static void ResetForTests();

    void Awake() override;
    void Start() override;

private:
    void SetupPlayerSkin();
    void SelectGroup(SkinGroup& group, bool show, bool randomIndex);
    void OnSetupLevelSettings(LevelsSettings* settings);
    void OnLevelUnlocked(LevelData* level);
    void OnChangeSkinTo(SkinGroup* group, bool show);
    void OnMainMenuEntered();
    static void FillIndexBuffer(int totalCount);
    static void MarkUsed(int index);

    static inline std::shared_ptr<SkinGroupList> _catalogue;
    static inline SkinGroup* _currentSkinGroup = nullptr;
    static inline SkinData* _currentSkin = nullptr;
    static inline int _currentSkinIndex = 0;
    static inline std::vector<int> _skinIndexBuffer;
    // A handful of indexes at most: a list beats a set.
    static inline std::vector<int> _usedIndexes;
};

} // namespace game
