/*
 * Numbers objects from 1 and, on destruction, clears the LifeToken that surviving Refs still read.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _token(new LifeToken{this, 1}), _instanceId(g_nextInstanceId++) {}

Object::~Object() {
    _token->object = nullptr;
    if (--_token->refs == 0) delete _token;
}

} // namespace engine
