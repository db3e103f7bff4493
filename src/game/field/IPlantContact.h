#pragma once
// What a component hears of the field's plants meeting its colliders. Field plants are packed
// records, not scene objects, so their contacts come here instead of as trigger callbacks, in the
// same order; `plant` is the field's light handle, good for the call.
#include <cstdint>

namespace game {

class HarvestResource;

class IPlantContact {
public:
    enum : std::uint8_t { kPlantEnter = 1, kPlantStay = 2, kPlantExit = 4, kEveryPlantContact = 7 };
    // The contacts this listener acts on: the field does not call it with the others (a gathered
    // plant's leaving, for one, is nothing to a reel).
    virtual std::uint8_t PlantContactsHeard() const { return kEveryPlantContact; }
    virtual void OnPlantEnter(HarvestResource& plant) { (void)plant; }
    virtual void OnPlantStay(HarvestResource& plant) { (void)plant; }
    virtual void OnPlantExit(HarvestResource& plant) { (void)plant; }

protected:
    ~IPlantContact() = default;
};

} // namespace game
