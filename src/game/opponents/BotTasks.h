#pragma once
// The bots' behaviour-tree vocabulary: every game task and variable type by the name a tree file
// uses, and the loud loading of tree files.
//
// Variable types: "GameObject" (a scene object), "Node" (a scene node), "CollisionData",
// "EActiveAILogic" (a name such as "SheafCollect", names joined by '|', or a number) and
// "LayerMask" (layer names separated by spaces, a list of names, or a number); plus the runtime's
// own (float, vec3, ...). A "Self" variable of type GameObject is set by the tree's TreeTicker to
// the harvester's object.
#include <string_view>

#include "engine/bt/BehaviourTree.h"

namespace game {

class BotTasks {
public:
    static constexpr std::string_view kBotTree = "ai/bot_tree.json";
    static constexpr std::string_view kAutopilotTree = "ai/autopilot_tree.json";

    static void Register(engine::bt::TaskRegistry& registry);
    // One registry, filled on first use, for the whole run.
    static const engine::bt::TaskRegistry& Registry();

    // Loud: a missing file, or a tree naming an unknown task, variable or parameter, throws
    // engine::AssetError naming the file and the entry (its JSON pointer).
    static engine::bt::TreeAsset LoadTree(std::string_view path);
    static engine::bt::TreeAsset ParseTree(std::string_view text, std::string_view file);
};

} // namespace game
