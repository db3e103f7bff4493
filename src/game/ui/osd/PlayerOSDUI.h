#pragma once
// One name plate: the driver's name outlined in the harvester's colour, held over the harvester on
// screen; the player's own plate adds a bar from the previous level goal to the next one and the
// harvested percentage. Plates are pooled by OSDManager and never destroyed during play.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {
class GameObject;
class Graphic;
class RectTransform;
class Slider;
class Text;
} // namespace engine

namespace game {

class HarvesterMachine;

class PlayerOSDUI : public engine::Component {
public:
    explicit PlayerOSDUI(engine::GameObject& owner) : engine::Component(owner) {}

    // [authored]
    engine::Ref<engine::RectTransform> m_Root; // what follows the harvester
    // Everything drawn; hidden while the harvester is off screen or wrecked.
    engine::Ref<engine::GameObject> m_Content;
    engine::Ref<engine::Text> m_Name;
    engine::Ref<engine::Slider> m_Slider;
    engine::Ref<engine::Text> m_Percentage;
    engine::Ref<engine::Text> m_Level;
    // The bar, its percentage and the level badge: only on the player's own plate.
    engine::Ref<engine::GameObject> m_Progress;
    std::vector<engine::Ref<engine::Graphic>> m_Colorables;
    // Canvas units from the harvester's screen point.
    engine::Vector2 m_Offset{0, 70};
    engine::Vector2 Center{0.5f, 0.5f};
    // The plate stays shown this far past the screen's edges (viewport units), so it slides out.
    float m_ScreenMargin = 0.15f;
    bool _showPercentage = true;

    void SetLimits(float min, float max);
    void SetProgress(float value);
    void SetColor(engine::Color c);
    void SetName(std::string_view name);
    // Resets the plate; with a harvester, takes its name and colour.
    void SetData(HarvesterMachine* harvester);
    void SetActive(bool active);
    // Limits and progress from the harvester, and its place on screen.
    // `camera`: the game camera's projection this frame, when there is a camera.
    void UpdateOSD(const engine::Camera::ViewportProjection* camera, engine::Vector2 canvasSize);

    HarvesterMachine* Harvester() const { return _harvester.Get(); }
    // At the last level the goals meet and the bar shows full.
    bool MaxLevelReached() const { return _maxLevelReached; }
    bool ShowsProgress() const;
    bool OnScreen() const { return _onScreen; }
    float Min() const { return _min; }
    float Max() const { return _max; }

private:
    void SetOnScreen(bool on);

    engine::Ref<HarvesterMachine> _harvester;
    float _min = 0, _max = 1;
    bool _maxLevelReached = false;
    bool _onScreen = true;
    int _shownLevel = -1;
};

} // namespace game
