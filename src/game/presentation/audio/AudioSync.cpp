/*
 * Copies the followed node's position and rotation onto this object's transform once per
 * LateUpdateAll. A component is in the shared _loop only while _inLoop is set, and it joins only
 * once it has a node.
 */
#include "game/presentation/audio/AudioSync.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

AudioSync::AudioSync(engine::GameObject& owner) : Component(owner) {}

AudioSync::~AudioSync() {
    if (_inLoop) _loop.Erase(this);
}

void AudioSync::Join() {
    if (_inLoop || !_syncToTransform) return;
    _loop.Insert(this);
    _inLoop = true;
}

void AudioSync::SetSyncToTransform(engine::Transform* node) {
    _syncToTransform = node;
    Transform = node;
    Join();
}

void AudioSync::OnEnable() {
    Transform = _syncToTransform;
    Join();
}

void AudioSync::OnDisable() {
    if (_inLoop) _loop.Erase(this);
    _inLoop = false;
}

void AudioSync::Start() {
    if (_syncToTransform) return;
    std::vector<engine::Camera*> cameras;
    gameObject().scene().FindObjectsOfType(cameras);
    engine::Camera* main = nullptr;
    // The lowest depth wins: of enabled cameras at 0 and -1, the one at -1 is taken. On a tie the
    // first found stays.
    for (engine::Camera* c : cameras)
        if (c->isActiveAndEnabled() && (!main || c->depth < main->depth)) main = c;
    if (main) SetSyncToTransform(&main->transform());
}

void AudioSync::LateUpdateAll(float deltaTime) {
    for (std::size_t i = 0; i < _loop.Size(); ++i) _loop.Items()[i]->OnSystemLateUpdate(deltaTime);
}

void AudioSync::OnSystemLateUpdate(float) {
    engine::Transform* node = _syncToTransform.Get();
    if (!node) {
        // The followed node is gone, so this leaves the loop until a new node is set.
        OnDisable();
        return;
    }
    transform().SetPosition(node->position());
    transform().SetRotation(node->rotation());
}

} // namespace game
