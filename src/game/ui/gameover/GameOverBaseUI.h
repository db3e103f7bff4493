#pragma once
// A result screen: shows itself on the game over of its own reason with the plants earned, records
// the field's best, and its collect button goes back to the main menu (where the plants are counted).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reactive/Subject.h"
#include "game/records/GameState.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game {

class GOHarvestPanelUI;

class GameOverBaseUI : public engine::Component {
public:
    explicit GameOverBaseUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Button> _collectBtn;
    engine::Ref<GOHarvestPanelUI> harvestPanelUI;
    engine::Ref<engine::Text> _titleText;
    engine::Color titleUnderlayColor{0, 0, 0, 0.5f};
    // The harvested share of the field, when the layout has a place for it.
    engine::Ref<engine::Text> _scoreText;

    engine::Subject<engine::Unit> Shown;
    engine::Subject<engine::Unit> Hidden;
    bool IsActive() const { return _isActive; }

    void Show();
    void Hide();
    void OnCollectBtnClick();

    void Awake() override;
    void Start() override;

protected:
    // Subscribes Show to the game over this screen is for.
    virtual void SubscribeToGameOverCondition() = 0;
    // Show on every GameOver of this reason.
    void ShowOnGameOver(GameOverReason reason);

private:
    bool _isActive = false;
};

} // namespace game
