#pragma once
// The bookkeeping half of IGenericPoolElement, so pooled components only write their own look:
//   class Sheaf : public PoolElement { ... void Commission() override { PoolElement::Commission(); Reset(); }
//   };
// Commission activates the object; Decommission deactivates it and gives it back; OnDestroy takes it
// out of its pool (an override must call PoolElement's). IsAvailable is false unless overridden: only
// elements the auto pooler may sweep say when they are done. PoolElementOf<Base> does the same for a
// component that derives from another component base.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/framework/IGenericPoolElement.h"
#include "game/framework/PoolingExt.h"

namespace game {

template <class Base = engine::Component> class PoolElementOf : public Base, public IGenericPoolElement {
public:
    using Base::Base;

    int PoolRef() const override { return _poolRef; }
    void SetPoolRef(int poolRef) override { _poolRef = poolRef; }
    bool IsAvailable() const override { return false; }
    bool IsCommissioned() const override { return _isCommissioned; }
    void SetIsCommissioned(bool commissioned) override { _isCommissioned = commissioned; }
    bool UsesAutoPool() const override { return _usesAutoPool; }
    void SetUsesAutoPool(bool usesAutoPool) override { _usesAutoPool = usesAutoPool; }
    void Commission() override { Base::gameObject().SetActive(true); }
    void Decommission() override {
        Base::gameObject().SetActive(false);
        PoolingExt::ReturnToPool(*this);
    }
    void OnDestroy() override { PoolingExt::RemoveFromPool(*this); }
    engine::GameObject& gameObject() const override { return Base::gameObject(); }
    engine::Transform& transform() const override { return Base::transform(); }

private:
    int _poolRef = 0;
    bool _isCommissioned = false;
    bool _usesAutoPool = false;
};

using PoolElement = PoolElementOf<engine::Component>;

} // namespace game
