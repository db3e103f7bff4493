/*
 * Plays one pooled marker from take to return. Commission resets what the last run changed;
 * StartAt places the marker and starts the scale, fade and move tweens. The end of the move calls
 * Finish, which hands the marker back through Decommission.
 */
#include "game/ui/levelup/LevelUpItem.h"

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/presentation/Locale.h"

namespace game {

void LevelUpItem::Commission() {
    PoolElement::Commission();
    if (engine::TextMesh* text = m_LevelText.Get()) {
        // Tweens left from an earlier run are killed before the reset, or they would write over
        // the fresh values.
        engine::Tween::Kill(text->gameObject());
        text->SetText(Locale::GetValue(m_TextKey));
    }
    if (engine::Transform* root = m_Root.Get()) {
        engine::Tween::Kill(*root);
        root->SetLocalScale(engine::Vector3(1));
        root->SetLocalPosition(engine::Vector3(0));
    }
    SetAlpha(1);
}

void LevelUpItem::SetAlpha(float alpha) {
    _alpha = alpha;
    engine::TextMesh* text = m_LevelText.Get();
    if (!text) return;
    // Computed from the authored colours each time, so repeated calls do not compound: an authored
    // alpha of 0.8 at 0.5 gives 0.4.
    text->color = m_TextColor;
    text->color.a *= alpha;
    text->outlineColor.a = m_OutlineColor.a * alpha;
}

void LevelUpItem::StartAt(const engine::Vector3& position) {
    transform().SetPosition(position + _startPosOffset);
    if (engine::TextMesh* text = m_LevelText.Get()) text->outlineColor = m_OutlineColor;
    SetAlpha(1);
    gameObject().SetActive(true);
    engine::Transform* root = m_Root.Get();
    // Without a root there is no move whose end could return the marker, so it goes back at once.
    if (!root) {
        Finish();
        return;
    }
    engine::Tween::Scale(*root, m_EndScale, m_Duration).SetDelay(m_ScaleDelay);
    if (engine::TextMesh* text = m_LevelText.Get()) {
        engine::TweenTarget<float> alpha{&text->gameObject(), [this] { return _alpha; },
                                         [this](const float& a) { SetAlpha(a); }};
        engine::Tween::Fade(std::move(alpha), 0, m_Duration - m_FadeDelay).SetDelay(m_FadeDelay);
    }
    engine::Tween::LocalMove(*root, _endPos, m_Duration - m_ScaleDelay).OnComplete([this] { Finish(); });
}

void LevelUpItem::Finish() {
    if (engine::Transform* root = m_Root.Get()) engine::Tween::Kill(*root);
    Decommission();
}

} // namespace game
