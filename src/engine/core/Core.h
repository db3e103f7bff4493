#pragma once
// The engine's core: objects, components, transforms, scenes, prefabs, time, randomness, the log,
// resources, application state and layers.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/FlatSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/core/ShaderProperty.h"
