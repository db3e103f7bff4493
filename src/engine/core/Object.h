#pragma once
// Base of every engine object, and Ref<T>: a non-owning handle that tests false once its object is
// destroyed. Never keep a raw pointer to an engine object across a frame; keep a Ref.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// Shared between an object and the Refs to it; outlives the object while Refs remain.
struct LifeToken {
    Object* object = nullptr;
    std::uint32_t refs = 1;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return _instanceId; }
    virtual std::string_view Name() const = 0;
    LifeToken* Token() const { return _token; }

private:
    LifeToken* _token;
    std::uint64_t _instanceId;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    Ref(const Ref& o) : _token(o._token), _ptr(o._ptr) {
        if (_token) ++_token->refs;
    }
    Ref(Ref&& o) noexcept : _token(std::exchange(o._token, nullptr)), _ptr(std::exchange(o._ptr, nullptr)) {}
    template <class U> Ref(const Ref<U>& o) : Ref(o.Get()) {}
    ~Ref() { Release(); }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            _token = o._token;
            _ptr = o._ptr;
            if (_token) ++_token->refs;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            _token = std::exchange(o._token, nullptr);
            _ptr = std::exchange(o._ptr, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) {
        Release();
        Reset(p);
        return *this;
    }

    T* Get() const { return _token && _token->object ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Identity, even after destruction (so a dead handle can still be found in a set).
    const void* Key() const { return _token; }
    bool operator==(const Ref& o) const { return _token == o._token; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    void Reset(T* p) {
        if (!p) return;
        _token = static_cast<const Object*>(p)->Token();
        ++_token->refs;
        _ptr = p;
    }
    void Release() {
        if (_token && --_token->refs == 0) delete _token;
        _token = nullptr;
        _ptr = nullptr;
    }
    LifeToken* _token = nullptr;
    T* _ptr = nullptr;
};

} // namespace engine
