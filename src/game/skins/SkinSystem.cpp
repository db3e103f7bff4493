/*
 * Keeps the player's group, skin and index in static state and deals out skin indexes to bots.
 * Start takes over the catalogue, makes the first selection, announces readiness and only then
 * listens for menu, unlock and change events. Every selection ends in SelectGroup, which updates
 * the static choice, the menu model and the save record together. Bot indexes come from a buffer
 * filled on demand; emptying it is what makes the next bot take account of the player's current
 * index.
 */
#include "game/skins/SkinSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroupList.h"

namespace game {

engine::Color SkinSystem::PlayerColor() {
    return _currentSkin ? _currentSkin->Color : engine::Color{};
}

void SkinSystem::Awake() {
    // The only subscription made before Start. Its handler therefore checks against skinGroupList,
    // as _catalogue may not be set yet.
    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* s) { OnSetupLevelSettings(s); }));
}

void SkinSystem::Start() {
    // The static choice outlives this component. With the same catalogue it is kept, and the
    // random pick in SetupPlayerSkin then avoids the index used before.
    if (_catalogue != skinGroupList) {
        // The old catalogue owns the current group and skin; forget them before it goes.
        _currentSkinGroup = nullptr;
        _currentSkin = nullptr;
        _catalogue = skinGroupList;
    }
    if (!_catalogue) {
        engine::Log::Error("SkinSystem:: No skin group list; harvesters keep their default look");
    } else {
        if (_catalogue->DefaultSkinGroup) GameData::UnlockSkinGroup(_catalogue->DefaultSkinGroup->Id());
        SetupPlayerSkin();
    }
    // Fired even without a catalogue: the screens wait for it and must still come up.
    Hub::SkinSystemReady.Fire();
    Bind(Hub::MainMenuEntered.Subscribe([this](const engine::Unit&) { OnMainMenuEntered(); }));
    Bind(Hub::LevelUnlocked.Subscribe([this](LevelData* level) { OnLevelUnlocked(level); }));
    Bind(Hub::ChangeSkinTo.Subscribe([this](const auto& v) { OnChangeSkinTo(v.X1, v.X2); }));
}

void SkinSystem::SetupPlayerSkin() {
    if (!_catalogue) return;
    SkinGroup* fallback = _catalogue->DefaultSkinGroup;
    if (!fallback && !_catalogue->AllGroups().empty()) fallback = _catalogue->AllGroups().front().get();
    const std::string& saved = GameData::CurrentSkinGroup();
    // An empty id means nothing was saved and takes the fallback silently; an id the catalogue
    // lacks takes it with a warning.
    SkinGroup* group = saved.empty() ? fallback : _catalogue->GetGroupById(saved);
    if (!group) {
        engine::Log::Warningf(
            "SkinSystem:: Saved skin group \"{}\" is not in the catalogue; using the default", saved);
        group = fallback;
    }
    if (!group) {
        engine::Log::Error("SkinSystem:: The skin catalogue has no groups");
        return;
    }
    SelectGroup(*group, true, true);
}

void SkinSystem::SelectGroup(SkinGroup& group, bool show, bool randomIndex) {
    SkinData* skin = nullptr;
    if (randomIndex) {
        // Writes the new index straight into _currentSkinIndex. An empty group leaves it as it
        // was, so the failure below really changes nothing.
        skin = group.PickRandomNoRepeat(_currentSkinIndex);
    } else if (group.TotalCount() > 0) {
        // Every authored group has as many skins as the others; one built otherwise keeps its last.
        _currentSkinIndex = std::clamp(_currentSkinIndex, 0, group.TotalCount() - 1);
        skin = group.GetSkinAt(_currentSkinIndex);
    }
    if (!skin) {
        engine::Log::Errorf("SkinSystem:: Skin group \"{}\" has no skins; selection unchanged", group.Id());
        return;
    }
    // Assigned only once a skin is certain, so group and skin always belong together. The save
    // record gets the group id alone.
    _currentSkinGroup = &group;
    _currentSkin = skin;
    if (setMenuSkin) setMenuSkin(group, *skin, show);
    GameData::SetCurrentSkinGroup(group.Id());
}

void SkinSystem::OnSetupLevelSettings(LevelsSettings* settings) {
    if (!settings) {
        engine::Log::Error("SkinSystem:: SetupLevelSettings without a level catalogue");
        return;
    }
    // Level numbers start at 1, and the smaller value keeps the loop inside the catalogue: last
    // open level 4 of 10 visits 1 to 4.
    const int last = std::min(settings->GetLevelNumber(GameData::LastOpenLevel()), settings->LevelsCount());
    for (int number = 1; number <= last; ++number) {
        LevelData* level = settings->GetLevelDataAt(number);
        if (!level || !level->HasSkinGroupToUnlock()) continue;
        if (skinGroupList && !skinGroupList->GetGroupById(level->SkinGroupToUnlock()))
            engine::Log::Warningf(
                "SkinSystem:: Level \"{}\" unlocks skin group \"{}\", which is not in the catalogue",
                level->LevelId, level->SkinGroupToUnlock());
        // Unlocked even after the warning above: the save record keeps the id although the
        // catalogue does not know it.
        GameData::UnlockSkinGroup(level->SkinGroupToUnlock());
    }
}

void SkinSystem::OnLevelUnlocked(LevelData* level) {
    // Placed before the test, so bot indexes start over even when the level unlocks no group.
    ResetToInitialState();
    if (!level || !level->HasSkinGroupToUnlock()) return;
    GameData::UnlockSkinGroup(level->SkinGroupToUnlock());
    SkinGroup* group = _catalogue ? _catalogue->GetGroupById(level->SkinGroupToUnlock()) : nullptr;
    if (!group) {
        engine::Log::Errorf(
            "SkinSystem:: Level \"{}\" unlocks skin group \"{}\", which is not in the catalogue",
            level->LevelId, level->SkinGroupToUnlock());
        return;
    }
    SelectGroup(*group, true, true);
}

void SkinSystem::OnChangeSkinTo(SkinGroup* group, bool show) {
    if (!group) {
        engine::Log::Warning("SkinSystem:: ChangeSkinTo without a group; ignored");
        return;
    }
    SelectGroup(*group, show, false);
}

void SkinSystem::OnMainMenuEntered() {
    ResetToInitialState();
    SetupPlayerSkin();
}

// The group is drawn afresh for each bot, but the indexes are shared by all groups. With three
// variants and the player on 1, the buffer starts as 0, 2; if the first bot draws 2, the second
// gets 0, and the third finds the buffer empty and starts a new cycle from 0, 2.
SkinData* SkinSystem::GetRandomSkinNoRepeat() {
    SkinGroup* group = _catalogue ? _catalogue->PickRandom() : nullptr;
    if (!group || group->TotalCount() == 0) {
        engine::Log::Error("SkinSystem:: No skin for a bot: the catalogue is missing or empty");
        return nullptr;
    }
    if (_skinIndexBuffer.empty()) {
        // The player's index goes in before the fill, which skips used indexes; afterwards it
        // would still be handed to a bot.
        MarkUsed(_currentSkinIndex);
        FillIndexBuffer(group->TotalCount());
    }
    if (_skinIndexBuffer.empty()) {
        // More bots than free indexes: start a new cycle rather than fail. Still never the player's.
        engine::Log::Warning("SkinSystem:: More bots than skin variants; bot skin indexes repeat from here");
        // Without this clearing, the fill would again find every index used and add nothing.
        _usedIndexes.clear();
        MarkUsed(_currentSkinIndex);
        FillIndexBuffer(group->TotalCount());
    }
    int index = 0; // a group of one skin: the bot looks like the player
    if (!_skinIndexBuffer.empty()) {
        auto at =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_skinIndexBuffer.size())));
        index = _skinIndexBuffer[at];
        _skinIndexBuffer.erase(_skinIndexBuffer.begin() + static_cast<std::ptrdiff_t>(at));
        MarkUsed(index);
    }
    // The buffer may date from a call that drew a larger group, so the index is cut to this
    // group's last skin.
    return group->GetSkinAt(std::min(index, group->TotalCount() - 1));
}

void SkinSystem::FillIndexBuffer(int totalCount) {
    for (int i = 0; i < totalCount; ++i)
        if (std::find(_usedIndexes.begin(), _usedIndexes.end(), i) == _usedIndexes.end())
            _skinIndexBuffer.push_back(i);
}

void SkinSystem::MarkUsed(int index) {
    if (std::find(_usedIndexes.begin(), _usedIndexes.end(), index) == _usedIndexes.end())
        _usedIndexes.push_back(index);
}

void SkinSystem::ResetToInitialState() {
    // Both lists go together: the empty buffer triggers the refill, and the empty used list lets
    // every index but the player's back in.
    _skinIndexBuffer.clear();
    _usedIndexes.clear();
}

void SkinSystem::ResetForTests() {
    ResetToInitialState();
    _catalogue.reset();
    _currentSkinGroup = nullptr;
    _currentSkin = nullptr;
    _currentSkinIndex = 0;
}

} // namespace game
