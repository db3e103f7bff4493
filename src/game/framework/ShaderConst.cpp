/*
 * Hands out shader property ids, each held in a function-local static so that the name is looked
 * up on the first call and later calls just return the stored id.
 */
#include "game/framework/ShaderConst.h"

#include "engine/core/ShaderProperty.h"

namespace game {

int ShaderConst::UnderlayColor() {
    static const int id = engine::ShaderProperty::PropertyToID("_UnderlayColor");
    return id;
}

int ShaderConst::Color() {
    static const int id = engine::ShaderProperty::PropertyToID("_Color");
    return id;
}

int ShaderConst::Alpha() {
    static const int id = engine::ShaderProperty::PropertyToID("_Alpha");
    return id;
}

} // namespace game
