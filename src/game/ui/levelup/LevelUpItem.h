#pragma once
// A "level up" marker in the world: taken from the pool over a harvester, it rises, grows and
// fades in half a second, then goes back to the pool by itself.
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/PoolElement.h"

namespace engine {
class TextMesh;
class Transform;
} // namespace engine

namespace game {

class LevelUpItem : public PoolElement {
public:
    explicit LevelUpItem(engine::GameObject& owner) : PoolElement(owner) {}

    // [authored]
    engine::Ref<engine::TextMesh> m_LevelText;
    engine::Ref<engine::Transform> m_Root;
    float m_Duration = 0.5f;
    float m_EndScale = 1.2f;
    float m_ScaleDelay = 0.1f;
    float m_FadeDelay = 0.1f;
    engine::Color m_OutlineColor{1, 1, 1, 1};
    engine::Vector3 _startPosOffset{0, 0.5f, 0};
    engine::Vector3 _endPos{0, 2, 0};
    // The text's own look, restored at every take.
    engine::Color m_TextColor{1, 1, 1, 1};
    // The text's locale key, read at every take so a culture change shows on the next marker.
    std::string m_TextKey = "levelUp";

    void Commission() override;
    void StartAt(const engine::Vector3& position);
    float Alpha() const { return _alpha; }

private:
    void SetAlpha(float alpha);
    void Finish();
    float _alpha = 1;
};

} // namespace game
