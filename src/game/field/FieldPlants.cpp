/*
 * Keeps a field's plants as compact records instead of scene objects. One index names a plant
 * everywhere: its record, its gathered bit and its trigger sphere, while the record holds its
 * drawn instance. The trigger set reports contacts by that index to OnSetContact, which looks up
 * who listens on the touching collider and hands them a single shared HarvestResource pointed at
 * the plant. Gathering is final: a gathered plant ignores later changes.
 */
#include "game/field/FieldPlants.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/field/HarvestResource.h"
#include "game/field/IPlantContact.h"
#include "game/field/PlantBatches.h"

namespace game {

FieldPlants::FieldPlants(PlantBatches& batches) : _batches(batches) {}

FieldPlants::~FieldPlants() = default;

void FieldPlants::Reserve(std::size_t plants) {
    _plants.reserve(plants);
    // One bit per plant, rounded up to whole words: 65 plants need (65 + 63) / 64 = 2.
    _gathered.reserve((plants + 63) / 64);
    // Before the first Add there is no trigger set; Add then reserves it from the plants'
    // capacity.
    if (_triggers) _triggers->Reserve(plants);
}

std::uint32_t FieldPlants::Add(const Placement& p) {
    // The first plant's layer becomes the layer of the whole set; the layers of later placements
    // are not read.
    if (!_triggers) {
        _triggers.emplace(p.layer, *this);
        _triggers->Reserve(_plants.capacity());
    }
    const auto plant = static_cast<std::uint32_t>(_plants.size());
    Plant& record = _plants.emplace_back();
    record.kind = p.kind;
    // The fourth column of the matrix holds its translation.
    record.position = engine::Vector3(p.world[3]);
    record.standing = p.standing;
    record.scale = p.scale;
    // A plant that keeps this value is not drawn but still has its trigger.
    std::uint16_t batch = kNoBatch;
    if (p.batch) {
        for (std::size_t i = 0; i < _batchList.size(); ++i)
            if (_batchList[i].Get() == p.batch) batch = static_cast<std::uint16_t>(i);
        // The size check keeps a real index from ever equalling kNoBatch.
        if (batch == kNoBatch && _batchList.size() < kNoBatch) {
            batch = static_cast<std::uint16_t>(_batchList.size());
            _batchList.emplace_back(p.batch);
        }
    }
    record.batch = batch;
    // Plants 0, 64, 128 and so on each open a new word; plant 70 is bit 6 of word 1.
    if ((plant & 63) == 0) _gathered.push_back(0);
    // One sphere per record in the same order, which is what lets the trigger set's index serve as
    // the plant's.
    _triggers->AddSphere(p.center, p.radius);
    Show(plant, p.world);
    return plant;
}

engine::InstancedBatch* FieldPlants::BatchOf(std::uint32_t plant) const {
    const std::uint16_t batch = _plants[plant].batch;
    return batch == kNoBatch ? nullptr : _batchList[batch].Get();
}

// Adds a new instance each time, so an instance the plant already has must be gone first.
void FieldPlants::Show(std::uint32_t plant, const engine::Matrix4& world) {
    if (engine::InstancedBatch* batch = BatchOf(plant))
        _plants[plant].instance = batch->Add(_batches.ToBatchSpace(world));
}

// Takes a plant out of play or back in, both its trigger and its drawing. Unlike Gather it can be
// undone.
void FieldPlants::SetInPlay(std::uint32_t plant, bool inPlay) {
    if (plant >= Count() || IsGathered(plant)) return;
    _triggers->SetInPlay(plant, inPlay);
    engine::InstancedBatch* batch = BatchOf(plant);
    if (!batch) return;
    Plant& p = _plants[plant];
    // Asking for a plant that is already drawn adds no second instance.
    if (inPlay && !batch->Contains(p.instance)) {
        // Scale is applied first, then rotation, then position. It uses the standing rotation, so
        // a plant that was leaning comes back upright.
        const engine::Matrix4 world = glm::translate(engine::Matrix4(1), p.position) *
                                      glm::mat4_cast(p.standing) * glm::scale(engine::Matrix4(1), p.scale);
        Show(plant, world);
    } else if (!inPlay) {
        batch->Remove(p.instance);
        // Cleared so that the old handle is not used again for an instance that is gone.
        p.instance = {};
    }
}

void FieldPlants::Gather(std::uint32_t plant) {
    if (plant >= Count() || IsGathered(plant)) return;
    // Set before anything else, so whatever the steps below set off finds the plant gathered, and
    // a second Gather does not count it twice.
    _gathered[plant >> 6] |= std::uint64_t{1} << (plant & 63);
    ++_gatheredCount;
    if (engine::InstancedBatch* batch = BatchOf(plant)) batch->Remove(_plants[plant].instance);
    _plants[plant].instance = {};
    // Last: the colliders still touching it hear it go, and one may bend it back upright.
    _triggers->SetInPlay(plant, false);
}

// Turns only what is drawn. The record's standing rotation and the trigger sphere stay as they
// were.
void FieldPlants::SetRotation(std::uint32_t plant, const engine::Quaternion& rotation) {
    if (plant >= Count() || IsGathered(plant)) return;
    engine::InstancedBatch* batch = BatchOf(plant);
    const Plant& p = _plants[plant];
    // A plant out of play has no instance to turn.
    if (!batch || !p.instance) return;
    const engine::Matrix4 world = glm::translate(engine::Matrix4(1), p.position) * glm::mat4_cast(rotation) *
                                  glm::scale(engine::Matrix4(1), p.scale);
    batch->SetMatrix(p.instance, _batches.ToBatchSpace(world));
}

bool FieldPlants::IsShown(std::uint32_t plant) const {
    if (plant >= Count()) return false;
    const engine::InstancedBatch* batch = BatchOf(plant);
    return batch && batch->Contains(_plants[plant].instance);
}

// Every call returns the same object, so the reference means this plant only until the next call;
// a caller that needs the plant for longer must not rely on it.
HarvestResource& FieldPlants::Resource(std::uint32_t plant) {
    HarvestResource* handle = _handle.Get();
    if (!handle) {
        // Asleep under the field's root: a stand-in, never a plant of its own.
        engine::GameObject& go =
            _batches.gameObject().scene().CreateGameObject("Plant", &_batches.transform());
        // Put to sleep before the component is added.
        go.SetActive(false);
        handle = &go.AddComponent<HarvestResource>();
        _handle = handle;
    }
    handle->PointAt(*this, plant);
    return *handle;
}

// A table of 64 slots picked by the collider's address, so a steady contact skips the component
// search. Address 0x1230 becomes 0x123, which is 291, and 291 & 63 = 35. Colliders that share a
// slot replace each other, so the returned reference holds only until the next look-up.
const FieldPlants::Listeners& FieldPlants::ListenersOf(engine::Collider& other) {
    Listeners& l = _listeners[(reinterpret_cast<std::uintptr_t>(&other) >> 4) & 63];
    engine::Rigidbody* body = other.attachedRigidbody();
    // The address alone could belong to a new collider where an old one was destroyed; the object
    // reference tells them apart. A changed body means other listeners, so it refills the slot
    // too.
    if (l.collider == &other && l.alive.Get() == &other && l.body == body) return l;
    l = Listeners{};
    l.collider = &other;
    l.alive = &other;
    l.body = body;
    // The collider's own object, then its body's when that is another, as trigger callbacks go.
    engine::GameObject* objects[2] = {&other.gameObject(), nullptr};
    if (body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    for (engine::GameObject* go : objects) {
        if (!go) continue;
        for (const auto& component : go->components()) {
            auto* contact = dynamic_cast<IPlantContact*>(component.get());
            // A slot has room for four listeners; those found after that are passed over.
            if (!contact || l.count == 4) continue;
            l.contact[l.count] = contact;
            l.component[l.count] = component.get();
            l.hears[l.count] = contact->PlantContactsHeard();
            ++l.count;
        }
    }
    return l;
}

// Each pass asks for the lines the next one reads, and a gather reads them all: the plant, its
// instance's slot, its instance's record.
void FieldPlants::ContactsComing(std::span<const std::uint32_t> plants) {
    for (std::uint32_t plant : plants)
        if (plant < Count()) __builtin_prefetch(&_plants[plant]);
    for (std::uint32_t plant : plants)
        if (plant < Count())
            if (const engine::InstancedBatch* batch = BatchOf(plant))
                batch->PrefetchSlot(_plants[plant].instance);
    for (std::uint32_t plant : plants)
        if (plant < Count())
            if (const engine::InstancedBatch* batch = BatchOf(plant))
                batch->PrefetchRecord(_plants[plant].instance);
}

// Called by the trigger set for each change or step of a contact between `other` and a plant.
void FieldPlants::OnSetContact(engine::TriggerSet::Contact type, engine::Collider& other,
                               std::uint32_t plant) {
    const std::uint8_t bit = type == engine::TriggerSet::Contact::Enter  ? IPlantContact::kPlantEnter
                             : type == engine::TriggerSet::Contact::Stay ? IPlantContact::kPlantStay
                                                                         : IPlantContact::kPlantExit;
    const Listeners& table = ListenersOf(other);
    auto tell = [&](IPlantContact& contact, engine::Component* listener) {
        // Checked right before each call, since an earlier listener may have destroyed this one.
        if (!listener || listener->IsDestroying()) return;
        // Pointed anew for every listener, because the one before may have caused contacts that
        // moved the shared handle to another plant.
        HarvestResource& resource = Resource(plant);
        switch (type) {
        case engine::TriggerSet::Contact::Enter:
            contact.OnPlantEnter(resource);
            break;
        case engine::TriggerSet::Contact::Stay:
            contact.OnPlantStay(resource);
            break;
        case engine::TriggerSet::Contact::Exit:
            contact.OnPlantExit(resource);
            break;
        }
    };
    // Four entries match the most a table slot can hold.
    int heard[4], count = 0;
    for (int i = 0; i < table.count; ++i)
        if (table.hears[i] & bit) heard[count++] = i;
    // Most contacts have one listener or none (a harvester hears a crop come, not go): the table is
    // not read again after that one's call, so it needs no copy.
    if (count == 1) tell(*table.contact[heard[0]], table.component[heard[0]].Get());
    if (count <= 1) return;
    // Several: a copy of them, as a listener's own doings (a gather ending other contacts) may refill
    // the table before the next is told.
    IPlantContact* contact[4];
    engine::Ref<engine::Component> component[4];
    for (int i = 0; i < count; ++i) {
        contact[i] = table.contact[heard[i]];
        component[i] = table.component[heard[i]];
    }
    // Get is called only when the listener's turn comes, so one destroyed in the meantime is
    // skipped.
    for (int i = 0; i < count; ++i) tell(*contact[i], component[i].Get());
}

} // namespace game
