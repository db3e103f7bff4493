#pragma once
// The selected field's best harvested share, hung under the field's view: a fill and "Best 42.5%".
// Without a best (0 or less) it stays hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UIImage;
} // namespace engine

namespace game {

class BestBarUI : public engine::Component {
public:
    explicit BestBarUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::string _bestKey = "best";
    engine::Ref<engine::UIImage> fill;
    engine::Ref<engine::Text> valueText;
    std::vector<engine::Ref<engine::Text>> outlineTexts;
    std::vector<engine::Ref<engine::UIImage>> images;
    engine::Ref<engine::RectTransform> RectTr;
    engine::Ref<engine::GameObject> _targetGO;

    void Init(float best);
    void Show(bool scaleUp);
    void Hide();
    // Images take the colour, outlined texts take it as their underlay.
    void SetColor(engine::Color color);
    float Best() const { return _best; }
    bool IsShown() const;

    void Awake() override;

private:
    float _best = 0;
};

} // namespace game
