#pragma once
// What the lower folders may ask of the match being played without knowing the match coordinator
// that serves it: the coordinator derives from this and registers when it wakes (the first one wins).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/TraceSummary.h"

namespace game {

class PlayField;

class MatchField : public engine::Component {
public:
    using engine::Component::Component;

    static MatchField* Instance() { return _instance.Get(); }

    virtual PlayField* GetPlayField() const = 0;
    virtual const std::string& CurrentLevelId() const = 0;
    // The player's harvested percentage at the last game over; -1 before one.
    virtual float EarnedScore() const = 0;
    // The player's truck-loads by plant kind at the last game over; null when none were kept.
    virtual const PlantCountMap* EarnedPlants() const = 0;

protected:
    static void Register(MatchField& match) {
        if (!_instance) _instance = &match;
    }

private:
    static inline engine::Ref<MatchField> _instance;
};

} // namespace game
