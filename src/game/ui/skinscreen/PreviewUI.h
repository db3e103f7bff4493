#pragma once
// A screen that shows a preview of unlockable things: it remembers the cell in the centre and hears
// which unlockable that cell holds.
#include "engine/core/Component.h"
#include "game/ui/skinscreen/CellData.h"

namespace engine {
struct PointerEventData;
}

namespace game {

class IUnlockable;

class PreviewUI : public engine::Component {
public:
    explicit PreviewUI(engine::GameObject& owner) : engine::Component(owner) {}

    CellData CurrentData;

    // Binds the screen's buttons and signals; runs when the component is created.
    virtual void Init() = 0;
    virtual void OnDrag(const engine::PointerEventData& eventData) = 0;
    virtual void OnCellSelect(IUnlockable& unlockable) = 0;

    void OnCellSelected(const CellData& data);

    void Awake() override { Init(); }
};

} // namespace game
