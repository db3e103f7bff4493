#pragma once
// What a component hears of the field's plants meeting its colliders. Field plants are packed
// records, not scene objects, so their contacts come here instead of as trigger callbacks, in the
// same order; `plant` is the field's light handle, good for the call.
namespace game {

class HarvestResource;

class IPlantContact {
public:
    virtual void OnPlantEnter(HarvestResource& plant) { (void)plant; }
    virtual void OnPlantStay(HarvestResource& plant) { (void)plant; }
    virtual void OnPlantExit(HarvestResource& plant) { (void)plant; }

protected:
    ~IPlantContact() = default;
};

} // namespace game
