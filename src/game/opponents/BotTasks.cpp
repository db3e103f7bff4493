/*
 * Supplies the names a tree file may use and turns such files into tree assets. LoadTree reads the
 * text and hands it to ParseTree, which parses it against the one shared registry that Registry
 * fills on first use. Values of the logic type go through LogicFromJson. Failures to find or load
 * a tree leave here as AssetError.
 */
#include "game/opponents/BotTasks.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/opponents/CanSeeSheaf.h"
#include "game/opponents/ChaseSheaf.h"
#include "game/opponents/CollisionData.h"
#include "game/opponents/EActiveAILogic.h"
#include "game/opponents/HarvestHitBounds.h"
#include "game/opponents/HarvestTurnAction.h"
#include "game/opponents/HarvesterIdle.h"
#include "game/opponents/HarvesterIsRunning.h"
#include "game/opponents/HuntCrops.h"
#include "game/opponents/LayerMask.h"
#include "game/opponents/MayCollide.h"
#include "game/opponents/SelectDroppedSheaf.h"

namespace game {

namespace {

// The match is exact, including case and spaces, so "Idling | SheafCollect" is refused while
// "Idling|SheafCollect" is accepted.
EActiveAILogic LogicFromName(std::string_view name) {
    if (name == "AllDisabled") return EActiveAILogic::AllDisabled;
    if (name == "CollisionAvoidance") return EActiveAILogic::CollisionAvoidance;
    if (name == "SheafCollect") return EActiveAILogic::SheafCollect;
    if (name == "Idling") return EActiveAILogic::Idling;
    throw std::invalid_argument("unknown logic \"" + std::string(name) + "\"");
}

EActiveAILogic LogicFromJson(const nlohmann::json& value) {
    // An integer is taken directly as the combined flag value, so 6 means the same as
    // "SheafCollect|Idling".
    if (value.is_number_integer()) return static_cast<EActiveAILogic>(value.get<int>());
    if (!value.is_string()) throw std::invalid_argument("a logic name or a number");
    const std::string& text = value.get_ref<const std::string&>();
    EActiveAILogic logic = EActiveAILogic::AllDisabled;
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing '|' is not silently ignored:
    // for "Idling|" the second round starts at 7, the text's size, and looks up an empty name,
    // which throws.
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        logic = logic | LogicFromName(std::string_view(text).substr(start, end - start));
        // After the last name end equals the text's size, so start moves one past it and the loop
        // stops.
        start = end + 1;
    }
    return logic;
}

} // namespace

// These strings are the contract with the tree files: renaming one breaks each file that uses it.
// A new task or variable type has to be added here before a tree can name it.
void BotTasks::Register(engine::bt::TaskRegistry& registry) {
    registry.RegisterType<engine::Ref<engine::GameObject>>("GameObject");
    registry.RegisterType<engine::Ref<engine::Transform>>("Node");
    registry.RegisterType<CollisionData>("CollisionData");
    // The converter lets files write names instead of bare numbers.
    registry.RegisterType<EActiveAILogic>("EActiveAILogic", &LogicFromJson);
    registry.RegisterType<LayerMask>("LayerMask", &LayerMask::FromJson);

    registry.Register<HarvesterIsRunning>("HarvesterIsRunning");
    registry.Register<HarvestHitBounds>("HarvestHitBounds");
    registry.Register<HarvesterIdle>("HarvesterIdle");
    registry.Register<CanSeeSheaf>("CanSeeSheaf");
    registry.Register<ChaseSheaf>("ChaseSheaf");
    registry.Register<MayCollide>("MayCollide");
    registry.Register<HarvestTurnAction>("HarvestTurnAction");
    registry.Register<SelectDroppedSheaf>("SelectDroppedSheaf");
    registry.Register<HuntCrops>("HuntCrops");
}

const engine::bt::TaskRegistry& BotTasks::Registry() {
    // The static is initialised once, even if several threads make the first call. The registry is
    // never deleted, so it also stays valid for trees destroyed while the program shuts down.
    static const engine::bt::TaskRegistry* registry = [] {
        auto* r = new engine::bt::TaskRegistry(); // lives as long as the trees made from it
        Register(*r);
        return r;
    }();
    return *registry;
}

engine::bt::TreeAsset BotTasks::LoadTree(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw engine::AssetError(std::string(path) + ": file not found under " +
                                 engine::Resources::Root().string());
    // The path is passed on as the file name for error messages.
    return ParseTree(*text, path);
}

engine::bt::TreeAsset BotTasks::ParseTree(std::string_view text, std::string_view file) {
    try {
        return engine::bt::TreeAsset::Parse(text, std::string(file), Registry());
    } catch (const engine::bt::LoadError& e) {
        // Callers need to handle only one error type for a bad tree; the message text is carried
        // over. Other exceptions pass through unchanged.
        throw engine::AssetError(e.what());
    }
}

} // namespace game
