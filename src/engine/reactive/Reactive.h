#pragma once
// The reactive layer: subjects, disposables, routines and the main-thread dispatcher.
#include "engine/core/Disposable.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/reactive/Routine.h"
#include "engine/reactive/Subject.h"
