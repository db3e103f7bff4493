/*
 * Runs the skin screen: opening and closing it, following the previewed cell and applying a
 * choice. Toggle swaps the screen with the main menu elements and signals the preview row, whose
 * PreviewSkinSwitched comes back here to set arrows, name, boost plate or locked hint. Previewing
 * changes only what is displayed; Select is what asks for the skin change, through ChangeSkinTo.
 * _currentGroup is the group on view, not necessarily the player's, and the select button is
 * derived from it.
 */
#include "game/ui/skinscreen/SkinScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/presentation/LocaleExt.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/screens/BackStack.h"
#include "game/ui/skinscreen/BoostDescriptionPlate.h"
#include "game/ui/skinscreen/PreviewArrow.h"

namespace game {
namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool state) {
    if (engine::GameObject* o = object.Get()) o->SetActive(state);
}
void OnClick(engine::Component& owner, const engine::Ref<engine::Button>& button,
             std::function<void()> action) {
    // Binding the subscription to the owner ties its life to the component that the action
    // captures.
    if (engine::Button* b = button.Get())
        owner.Bind(b->onClick.Subscribe([action = std::move(action)](const engine::Unit&) { action(); }));
}
} // namespace

void SkinScreen::Init() {
    SetActive(_root, false);
    SetActive(_mainMenuElementsRoot, true);
    OnClick(*this, _openButton, [this] { Open(); });
    OnClick(*this, _closeButton, [this] { Close(); });
    OnClick(*this, _leftArrowButton, [] { Hub::ScrollSkinPreviewPrev.Fire(); });
    OnClick(*this, _rightArrowButton, [] { Hub::ScrollSkinPreviewNext.Fire(); });
    OnClick(*this, _selectButton, [this] { Select(); });
    Bind(Hub::PreviewSkinSwitched.Subscribe([this](CellData* data) {
        if (data) OnPreviewSkinSwitched(*data);
    }));
    Bind(Hub::ScrollingToLevel.Subscribe([this](int index) { OnScrollingToLevel(index); }));
    // The settings are kept as a plain pointer, so they must outlive their use here. Until they
    // arrive the pointer must be tested.
    Bind(Hub::SetupLevelSettings.Subscribe([this](LevelsSettings* settings) { _levelsSettings = settings; }));
    // Escape must not reach a screen that is gone.
    Bind(engine::Disposable([this] { _back.Dispose(); }));
}

bool SkinScreen::IsOpen() const {
    const engine::GameObject* root = _root.Get();
    return root && root->activeSelf();
}

void SkinScreen::Open() {
    // The player's own skin is filled in before the screen becomes visible; this also sets the
    // variant index used for the groups previewed later.
    if (SkinGroup* group = SkinSystem::CurrentSkinGroup())
        OnSkinChanged(*group, SkinSystem::CurrentSkinIndex());
    Toggle(true);
}

void SkinScreen::Close() {
    Toggle(false);
}

void SkinScreen::Toggle(bool state) {
    SetActive(_root, state);
    SetActive(_mainMenuElementsRoot, !state);
    // The old back entry is dropped in both directions, so opening twice leaves one handler and
    // closing leaves none.
    _back.Dispose();
    if (state) {
        // Escape (a phone's back) leaves the screen.
        _back = BackStack::Push("SkinScreen", [this] { Close(); });
        Hub::SkinScreenOpened.Fire();
        Hub::ShowSkinPreview.Fire();
    } else {
        Hub::SkinScreenClosed.Fire();
        Hub::HideSkinPreview.Fire();
    }
}

void SkinScreen::OnSkinChanged(SkinGroup& group, int index) {
    _currentGroup = &group;
    _skinIndex = index;
    if (BoostDescriptionPlate* plate = _boostPlate.Get()) plate->Setup(group, _elementsColor);
    // A locked group seen earlier has hidden the name and shown the hint; these two lines reverse
    // that.
    ShowLockedHint(nullptr);
    SetActive(_nameObject, true);
    if (engine::Text* name = _nameText.Get()) {
        auto* localized = name->GetComponent<LocalizedText>();
        if (!localized) localized = &name->gameObject().AddComponent<LocalizedText>();
        localized->SetKey(group.SkinNameKey);
        name->SetColor(_elementsColor);
    }
    for (const auto& graphic : _setColorsTo)
        if (engine::Graphic* g = graphic.Get()) g->SetColor(_elementsColor);
    UpdateSelectButton();
}

void SkinScreen::OnPreviewSkinSwitched(const CellData& data) {
    // An arrow shows only where there is a cell to go to: of three cells, index 0 shows the right
    // arrow, 1 both and 2 the left; a single cell shows neither.
    const bool any = data.MaxCount >= 2;
    const bool left = any && data.Index > 0;
    const bool right = any && data.Index < data.MaxCount - 1;
    if (PreviewArrow* arrow = _leftArrow.Get()) arrow->Toggle(left);
    if (PreviewArrow* arrow = _rightArrow.Get()) arrow->Toggle(right);
    OnCellSelected(data);
    // OnCellSelect sets the group only when it is unlocked. Setting it here covers locked and
    // missing groups as well, and the button must then be refreshed for them.
    _currentGroup = dynamic_cast<SkinGroup*>(data.Unlockable);
    UpdateSelectButton();
}

void SkinScreen::OnCellSelect(IUnlockable& unlockable) {
    auto* group = dynamic_cast<SkinGroup*>(&unlockable);
    if (group && unlockable.IsUnlocked()) {
        // The variant index is carried over, since the signal brings only a group.
        OnSkinChanged(*group, _skinIndex);
        return;
    }
    SetActive(_nameObject, false);
    if (BoostDescriptionPlate* plate = _boostPlate.Get()) plate->SetActive(false);
    ShowLockedHint(&unlockable);
}

void SkinScreen::ShowLockedHint(const IUnlockable* locked) {
    SetActive(_lockedHintObject, locked != nullptr);
    engine::Text* hint = _lockedHintText.Get();
    if (!locked || !hint) return;
    auto* localized = hint->GetComponent<LocalizedText>();
    if (!localized) localized = &hint->gameObject().AddComponent<LocalizedText>();
    // Fields count from 1, so 0 can mean "not found" and also ends the search at the first match:
    // a match at i = 4 gives field 5.
    int field = 0;
    if (_levelsSettings)
        for (int i = 0; i < _levelsSettings->LevelsCount() && field == 0; ++i) {
            const LevelData& level = _levelsSettings->levels[static_cast<std::size_t>(i)];
            if (level.HasSkinGroupToUnlock() && level.SkinGroupToUnlock() == locked->Id()) field = i + 1;
        }
    if (field > 0)
        LocaleExt::BindFormat(*localized, "unlockAtField", {std::to_string(field)});
    else
        localized->SetKey("lockedSkin");
}

void SkinScreen::UpdateSelectButton() {
    // No group counts as locked. A press is accepted only for an unlocked group that isn't the
    // player's current one.
    const bool unlocked = _currentGroup && _currentGroup->IsUnlocked();
    const bool applied = _currentGroup && _currentGroup == SkinSystem::CurrentSkinGroup();
    SetActive(_lockIconObject, !unlocked);
    SetActive(_appliedIconObject, applied);
    SetActive(_selectTextObject, unlocked && !applied);
    if (engine::Button* button = _selectButton.Get()) button->SetInteractable(unlocked && !applied);
}

void SkinScreen::Select() {
    // The button takes no press for a locked group; a call from code is held to the same rule.
    if (_currentGroup && _currentGroup->IsUnlocked()) Hub::ChangeSkinTo.Fire(_currentGroup, false);
    // Refreshed after the signal, so that a group which has become the current one shows as
    // applied.
    UpdateSelectButton();
}

void SkinScreen::OnScrollingToLevel(int index) {
    if (!_levelsSettings) return;
    // The index counts from 0 and level numbers from 1: index 3 is level 4, so the button shows
    // once the last open level is at least 4. Before the settings arrive it is left as it was.
    SetActive(_openButtonObject, index + 1 <= GameData::LastOpenLevelNumber(*_levelsSettings));
}

} // namespace game
