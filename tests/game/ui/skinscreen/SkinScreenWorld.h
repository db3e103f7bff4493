#pragma once
// The skin screen as the menu gets it, over a small scene: the skin system with a catalogue, the
// pools, the skin models, a screens canvas with a stand-in for the menu's elements and the slot of
// the open button, and a finger that presses through the engine's input and whole frames.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/ProcessState.h"
#include "game/content/SkinModels.h"
#include "game/content/SkinScreenLayout.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/Locale.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/skins/SkinGroupList.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/autopilot/ScreenAutopilot.h"
#include "game/ui/skinscreen/HarvesterCellView3D.h"
#include "game/ui/skinscreen/HarvesterPreview.h"
#include "game/ui/skinscreen/SkinScreen.h"

namespace skintest {

// One group of a test catalogue: its id, whether the save record has it unlocked, and its boost
// (none when below 0).
struct GroupPlan {
    const char* id;
    bool unlocked;
    float boost = -1;
};

// Groups of the game's body styles and name keys, each with `skins` variants; the first is the default.
inline std::shared_ptr<game::SkinGroupList> Catalogue(const std::vector<GroupPlan>& plans, int skins = 4) {
    static const char* names[] = {"skinClassic", "skinFarm", "skinNeon", "skinDesert", "skinWinter"};
    auto list = std::make_shared<game::SkinGroupList>();
    const auto& styles = game::SkinModels::Styles();
    for (std::size_t g = 0; g < plans.size(); ++g) {
        auto& group = list->AddGroup(std::make_unique<game::SkinGroup>(plans[g].id));
        group.SkinNameKey = names[g % 5];
        if (plans[g].boost >= 0) {
            group.Boost = std::make_shared<game::BoostData>();
            group.Boost->Percentage = plans[g].boost;
            group.Boost->DescriptionKey = "boostSpeed";
            group.HasBoost = true;
        }
        for (int j = 0; j < skins; ++j) {
            auto& skin =
                group.AddSkin(std::make_unique<game::SkinData>(std::string(plans[g].id) + std::to_string(j)));
            skin.ModelTemplate = std::string(styles[g % styles.size()]);
            skin.Color = {0.2f + 0.2f * static_cast<float>(j), 0.3f, 0.9f, 1};
        }
        if (plans[g].unlocked) game::GameData::UnlockSkinGroup(plans[g].id);
    }
    list->DefaultSkinGroup = list->AllGroups().front().get();
    return list;
}

class SkinScreenWorld {
public:
    static constexpr float kDt = 1.0f / 60;

    // `makeCatalogue` runs on the fresh save record (it may unlock groups there); `playerGroup` is the
    // saved group the skin system starts on.
    SkinScreenWorld(const std::function<std::shared_ptr<game::SkinGroupList>()>& makeCatalogue,
                    const std::string& playerGroup) {
        engine::Log::SetConsoleSink(false);
        game::ProcessState::Reset(1);
        game::CultureManager::SetLanguage("en-US");
        game::UpdateSystem::Init();
        engine::Input::FeedScreenSize(540, 960);
        scene = std::make_unique<engine::Scene>("SkinScreenTest");
        engine::Scene::SetActive(scene.get());
        game::SkinModels::RegisterAll();
        scene->CreateGameObject("Pools").AddComponent<game::GenericPooler>();
        scene->CreateGameObject("Locale").AddComponent<game::Locale>();
        game::GameData::SetCurrentSkinGroup(playerGroup);
        skins = &scene->CreateGameObject("SkinSystem").AddComponent<game::SkinSystem>();
        skins->skinGroupList = makeCatalogue();

        ui = &scene->CreateGameObject("UISystem").AddComponent<engine::UISystem>();
        engine::RectTransform& canvasRoot = engine::RectTransform::Create(*scene, "ScreensCanvas");
        canvas = &canvasRoot.gameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& column = canvas->referenceArea();
        engine::RectTransform& elements = engine::RectTransform::Create(*scene, "MenuElements", &column);
        elements.Stretch();
        menuElements = &elements.gameObject();
        engine::RectTransform& slot = engine::RectTransform::Create(*scene, "SkinsSlot", &elements);
        slot.SetAnchors({1, 0}, {1, 0});
        slot.SetSizeDelta({150, 150});
        slot.SetAnchoredPosition({-120, 300});
        screen = &game::BuildSkinScreen(
            *scene, column, menuElements, slot, [this] { return listMoving; },
            [this] { return plantsFlying; });
        preview = scene->FindObjectOfType<game::HarvesterPreview>();

        subs.Add(game::Hub::PreviewSkinSwitched.Subscribe(
            [this](game::CellData* d) { switched.push_back(d ? d->Index : -1); }));
        subs.Add(game::Hub::ChangeSkinTo.Subscribe(
            [this](const auto& v) { changes.emplace_back(v.X1 ? v.X1->Id() : "", v.X2); }));
        Frame(); // Start: the skin system picks the player's skin
    }
    ~SkinScreenWorld() {
        subs.Dispose();
        scene.reset();
        engine::Scene::SetActive(nullptr);
        game::ProcessState::Reset(1);
    }
    SkinScreenWorld(const std::vector<GroupPlan>& plans, const std::string& playerGroup)
        : SkinScreenWorld([&plans] { return Catalogue(plans); }, playerGroup) {}
    SkinScreenWorld(const SkinScreenWorld&) = delete;
    SkinScreenWorld& operator=(const SkinScreenWorld&) = delete;

    void Frame() { engine::FrameLoop::RunFrame(*scene, kDt); }
    void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) Frame();
    }
    // A finger down on the button's middle for a frame, then up.
    void Press(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vector2 at = game::ScreenAutopilot::ScreenCentre(*button);
        engine::Input::FeedPointer(true, at);
        Frame();
        engine::Input::FeedPointer(false, at);
        Frame();
    }
    void Open() { Press(screen->_openButton.Get()); }

    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    std::string CentredGroup() const {
        game::HarvesterCellView3D* cell = preview->CellAt(preview->CenteredIndex());
        return cell && cell->Data.Unlockable ? cell->Data.Unlockable->Id() : "";
    }
    // Fields "L1", "L2", ... (field i + 1 grants unlocks[i], "" for nothing), the last open one
    // `lastOpen`, published as the level settings updater does.
    void PublishLevels(const std::vector<std::string>& unlocks, const std::string& lastOpen) {
        levels.levels.clear();
        for (std::size_t i = 0; i < unlocks.size(); ++i) {
            game::LevelData level;
            level.LevelId = "L" + std::to_string(i + 1);
            level._skinGroupToUnlock = unlocks[i];
            level.RefreshSummaries();
            levels.levels.push_back(level);
        }
        levels.Init();
        game::GameData::SetLastOpenLevel(lastOpen);
        game::Hub::SetupLevelSettings.Fire(&levels);
    }
    game::GenericPool* PoolOf(std::string_view templateName) const {
        const engine::Prefab* prefab = game::TemplateRegistry::Find(templateName);
        return prefab ? game::PoolingExt::GenericPooler()->FindPool(*prefab) : nullptr;
    }
    static int InUse(const game::GenericPool* pool) {
        return pool ? static_cast<int>(pool->InUseElements.Size()) : 0;
    }
    static int Idle(const game::GenericPool* pool) { return pool ? pool->AvailableElementsCount() : 0; }

    game::LevelsSettings levels;
    std::unique_ptr<engine::Scene> scene;
    game::SkinSystem* skins = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* menuElements = nullptr;
    game::SkinScreen* screen = nullptr;
    game::HarvesterPreview* preview = nullptr;
    bool listMoving = false;
    bool plantsFlying = false;
    std::vector<int> switched;
    std::vector<std::pair<std::string, bool>> changes;
    engine::CompositeDisposable subs;
};

} // namespace skintest
