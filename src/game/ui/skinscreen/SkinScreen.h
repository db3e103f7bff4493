#pragma once
// The skin screen: opened from the main menu, it hides the menu's elements and shows the row of
// harvesters (HarvesterPreview), one per skin group. The arrows move the row one cell; the centred
// group's name and boost show while it is unlocked, and the select button applies it (keeping the
// player's variant index). The button reads "select" for an unlocked group, shows the lock for a
// locked one and the applied mark for the player's own group, and takes presses only in the first case.
// A locked group shows, instead of its name, which field unlocks it. The open button stands on the
// menu and hides while the field list heads for a locked field.
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/ui/skinscreen/PreviewUI.h"

namespace engine {
class Button;
class Graphic;
class Text;
} // namespace engine

namespace game {

class BoostDescriptionPlate;
class LevelsSettings;
class PreviewArrow;
class SkinGroup;

class SkinScreen : public PreviewUI {
public:
    explicit SkinScreen(engine::GameObject& owner) : PreviewUI(owner) {}

    // Authored
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _mainMenuElementsRoot;
    engine::Ref<engine::Button> _openButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _openButtonObject;
    engine::Ref<engine::GameObject> _nameObject;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<BoostDescriptionPlate> _boostPlate;
    engine::Ref<PreviewArrow> _leftArrow;
    engine::Ref<PreviewArrow> _rightArrow;
    engine::Ref<engine::Button> _leftArrowButton;
    engine::Ref<engine::Button> _rightArrowButton;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::GameObject> _selectTextObject;
    engine::Ref<engine::GameObject> _lockIconObject;
    engine::Ref<engine::GameObject> _appliedIconObject;
    // Shown in place of the name and boost for a locked group: the field that unlocks it (optional).
    engine::Ref<engine::GameObject> _lockedHintObject;
    engine::Ref<engine::Text> _lockedHintText;
    std::vector<engine::Ref<engine::Graphic>> _setColorsTo;
    engine::Color _elementsColor{1, 0.7f, 0.12f, 1};

    bool IsOpen() const;
    SkinGroup* CurrentGroup() const { return _currentGroup; }
    int SkinIndex() const { return _skinIndex; }

    void Open();
    void Close();
    void Toggle(bool state);
    // Shows `group`'s name and boost and remembers it with the variant index.
    void OnSkinChanged(SkinGroup& group, int index);
    void UpdateSelectButton();
    // Applies the centred group.
    void Select();

    void Init() override;
    void OnDrag(const engine::PointerEventData&) override {}
    void OnCellSelect(IUnlockable& unlockable) override;

private:
    void OnPreviewSkinSwitched(const CellData& data);
    void SetArrows(const CellData& data);
    void OnScrollingToLevel(int index);
    void ShowLockedHint(const IUnlockable* locked);

    int _skinIndex = 0;
    SkinGroup* _currentGroup = nullptr;
    LevelsSettings* _levelsSettings = nullptr;
    engine::Disposable _back;
};

} // namespace game
