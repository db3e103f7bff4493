/*
 * Connects the public Tree and TreeAsset to the loader and the nodes. Loading goes from file to
 * text to JSON document to a trial build, and a bad file surfaces as a LoadError. The asset keeps
 * the document, and instantiating builds a fresh tree from it, so trees share no tasks or
 * variables.
 */
#include <cassert>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/bt/Loader.h"
#include "engine/core/BoundedJson.h"

namespace engine::bt {

Tree::Tree(std::unique_ptr<detail::TreeImpl> impl) : _impl(std::move(impl)) {}
// A move hands over the pointer alone, so addresses inside the blackboard that tasks were bound to
// stay valid.
Tree::Tree(Tree&&) noexcept = default;
Tree& Tree::operator=(Tree&&) noexcept = default;
// TreeImpl is complete here through Loader.h, which the unique_ptr needs in order to delete it.
Tree::~Tree() = default;

Status Tree::Tick() {
    assert(_impl && "Tree:: ticked after being moved from; tick the tree it was moved into");
    detail::TickContext context;
    return _impl->root->Tick(context);
}

void Tree::Abort() {
    _impl->root->Abort();
}
bool Tree::IsRunning() const {
    return _impl->root->IsRunning();
}
Blackboard& Tree::GetBlackboard() {
    return _impl->blackboard;
}
const Blackboard& Tree::GetBlackboard() const {
    return _impl->blackboard;
}

TreeAsset TreeAsset::Load(const std::string& path, const TaskRegistry& registry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(fmt::format("{}: cannot open the file", path));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, registry);
}

TreeAsset TreeAsset::Parse(std::string_view text, std::string source, const TaskRegistry& registry) {
    // Each node is an object inside a "children" array; literals may nest a few levels more.
    constexpr int kJsonDepth = 2 * MaxDepth + 8;
    constexpr std::size_t kMaxBytes = 4 << 20; // the game's trees are a few kilobytes
    // The limit is 4194304 bytes, tested before any parsing is done.
    if (text.size() > kMaxBytes)
        throw LoadError(fmt::format("{}: a file of {} bytes, at most {}", source, text.size(), kMaxBytes));
    nlohmann::json document;
    try {
        document = BoundedJson::Parse(text, kJsonDepth);
    } catch (const BoundedJson::Error& e) {
        throw LoadError(fmt::format("{}: invalid JSON: {}", source, e.what()));
    }
    return FromJson(std::move(document), std::move(source), registry);
}

TreeAsset TreeAsset::FromJson(nlohmann::json document, std::string source, const TaskRegistry& registry) {
    auto impl = std::make_shared<detail::AssetImpl>();
    impl->source = std::move(source);
    impl->document = std::move(document);
    // The registry is kept by address, here and in each tree's blackboard, so it must outlive
    // both.
    impl->registry = &registry;
    // Binding every task once now makes a bad file fail at load, not when the first agent is made.
    try {
        impl->Build(Owner{}, false);
    } catch (const nlohmann::json::exception& e) {
        // A LoadError from Build passes this handler by; the JSON library's own exceptions are
        // turned into the same type.
        throw LoadError(fmt::format("{}: {}", impl->source, BoundedJson::Reason(e)));
    }
    return TreeAsset(std::move(impl));
}

Tree TreeAsset::Instantiate(Owner owner) const {
    return detail::AssetImpl::Wrap(_impl->Build(owner, true));
}

const std::string& TreeAsset::Source() const {
    return _impl->source;
}

} // namespace engine::bt
