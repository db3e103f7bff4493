#pragma once
// Keeps the listener's node on the node it follows (the game camera), after every late update. Like
// the audio players it runs outside UpdateSystem's sets (see AudioObject.h): LateUpdateAll, once a
// frame.
#include "engine/core/Component.h"
#include "engine/core/FlatSet.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AudioSync : public engine::Component {
public:
    explicit AudioSync(engine::GameObject& owner);
    ~AudioSync() override;

    // The node being followed, for everyone (the sound system parents its effects to it).
    static inline engine::Ref<engine::Transform> Transform;

    engine::Transform* SyncToTransform() const { return _syncToTransform.Get(); }
    void SetSyncToTransform(engine::Transform* node);

    void OnEnable() override;
    void OnDisable() override;
    // Without a node it takes the main camera: the enabled camera drawn first.
    void Start() override;
    void OnSystemLateUpdate(float deltaTime);
    static void LateUpdateAll(float deltaTime);

private:
    void Join();
    engine::Ref<engine::Transform> _syncToTransform;
    bool _inLoop = false;
    static inline engine::FlatSet<AudioSync> _loop;
};

} // namespace game
