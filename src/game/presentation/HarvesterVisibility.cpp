/*
 * Connects harvesters to VisibilitySystem through one adapter item per harvester address, kept in
 * a static map. Join adds the item and Leave removes it; an index set on the item is copied to its
 * harvester, so Update and IsVisible need no map lookup. Install puts the first three calls into
 * the harvester's service hooks.
 */
#include "game/presentation/HarvesterVisibility.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/progress/IVisibilityItem.h"

namespace game {

namespace {
// Stands for one harvester in VisibilitySystem. It can outlive that harvester, and then reports
// the origin as its position.
class Item : public IVisibilityItem {
public:
    engine::Ref<HarvesterMachine> harvester;
    float radius = HarvesterMachine::VisibilityRadius;

    float VisibilityRadius() const override { return radius; }
    engine::Vector3 Position() const override {
        const HarvesterMachine* h = harvester.Get();
        return h ? h->Position() : engine::Vector3(0);
    }
    int VisibilityIndex() const override { return _index; }
    void SetVisibilityIndex(int index) override {
        // Kept here too, so the item can still give its index once the harvester is gone.
        _index = index;
        if (HarvesterMachine* h = harvester.Get()) h->VisibilityIndex = index;
    }

private:
    int _index = -1;
};

// Leave does not erase the entry, so a harvester that joins again reuses its item.
std::unordered_map<const HarvesterMachine*, std::unique_ptr<Item>>& Items() {
    static std::unordered_map<const HarvesterMachine*, std::unique_ptr<Item>> items;
    return items;
}

Item& ItemFor(HarvesterMachine& harvester) {
    auto& slot = Items()[&harvester];
    if (!slot) slot = std::make_unique<Item>();
    // A new harvester may live where a destroyed one did.
    if (slot->harvester.Get() != &harvester) slot->harvester = &harvester;
    return *slot;
}
} // namespace

void HarvesterVisibility::Join(HarvesterMachine& harvester, float radius) {
    Item& item = ItemFor(harvester);
    // Set before the item is added, so the system does not read the radius of an earlier Join.
    item.radius = radius;
    VisibilitySystem::AddVisibilityItem(item);
}

void HarvesterVisibility::Leave(HarvesterMachine& harvester) {
    // For a harvester that never joined, ItemFor makes a fresh item here, with index -1.
    VisibilitySystem::RemoveVisibilityItem(ItemFor(harvester));
}

void HarvesterVisibility::Update(HarvesterMachine& harvester) {
    VisibilitySystem::UpdateVisibilityPosition(harvester.VisibilityIndex, harvester.Position());
}

bool HarvesterVisibility::IsVisible(const HarvesterMachine& harvester) {
    return VisibilitySystem::IsItemVisible(harvester.VisibilityIndex);
}

void HarvesterVisibility::Install(HarvesterServices& services) {
    // The hooks capture nothing, so they depend on no object's lifetime and can serve any number
    // of harvesters.
    services.joinVisibility = [](HarvesterMachine& h, float radius) { Join(h, radius); };
    services.leaveVisibility = [](HarvesterMachine& h) { Leave(h); };
    services.updateVisibility = [](HarvesterMachine& h) { Update(h); };
}

void HarvesterVisibility::ResetForTests() {
    Items().clear();
}

} // namespace game
