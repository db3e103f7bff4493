#pragma once
// The waiting overlay: while shown, one column of a row after another swells and settles.
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/screens/WindowUI.h"

namespace engine {
class Transform;
}

namespace game {

class WaitingScreen : public WindowUI {
public:
    explicit WaitingScreen(engine::GameObject& owner) : WindowUI(owner) { WantUpdates(kUpdate); }

    // Authored
    std::vector<engine::Ref<engine::Transform>> columns;
    float nextColumnTime = 1;
    float upTime = 0.5f;
    float downTime = 0.5f;
    float upScale = 1.3f;

    EScreenType ScreenType() const override { return EScreenType::WaitingScreen; }
    void Show() override;
    bool Waiting() const { return _waiting; }

    void Update() override;

protected:
    void OnHideBegin() override;

private:
    void MoveNextColumn();
    bool _waiting = false;
    int _lastIndex = -1;
    float _nextIn = 0;
};

} // namespace game
