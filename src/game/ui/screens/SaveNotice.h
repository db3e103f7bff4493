#pragma once
// Tells the player that their progress could not be written (a full disk, a read-only folder): a
// banner over every screen for a few real seconds, with the reason. The game goes on; the record
// stays in memory and the next save tries again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
struct PrefsResult;
} // namespace engine

namespace game {

class SaveNotice : public engine::Component {
public:
    explicit SaveNotice(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> reasonText;
    // Real seconds the banner stays (the match may be paused while it shows).
    float _showFor = 5;

    bool IsShown() const;
    void Show(const engine::PrefsResult& result);

    void Awake() override;
    void Update() override;

private:
    float _left = 0;
};

} // namespace game
