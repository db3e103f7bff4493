// The result screen's leaderboard panel climbing 20,000 places, as the game lays it out: how many row
// views the recycling list makes on the way (only the rows in view should ever have one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "Figures.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "game/content/FlowScreenParts.h"
#include "game/content/ProcessState.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/CultureManager.h"
#include "game/progress/GameData.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/leaderboard/LeaderboardPanel.h"

namespace {

// Keeps the highest view count seen after any frame, so a peak partway through the climb counts
// even if the number falls later. The benchmark's own timing plays no part in the figure.
void BM_LeaderboardClimb(benchmark::State& state) {
    int mostViews = 0;
    for (auto _ : state) {
        engine::Log::SetConsoleSink(false);
        game::ProcessState::Reset(1);
        game::CultureManager::SetLanguage("en-US");
        game::UpdateSystem::Init();
        auto scene = std::make_unique<engine::Scene>("LeaderboardBench");
        engine::Scene::SetActive(scene.get());
        engine::RectTransform& canvas = engine::RectTransform::Create(*scene, "Canvas");
        canvas.gameObject().AddComponent<engine::Canvas>().SetScreenSize(540, 960);
        // The last of the result screens built is the one used; it must carry a LeaderboardPanel,
        // as `panel` is read unchecked below.
        game::GameOverBaseUI* screen = game::flowscreens::BuildResults(*scene, canvas).back();
        auto* panel = screen->GetComponent<game::LeaderboardPanel>();
        // The order of the two reports makes the climb: from place 20120 to place 120 is 20,000
        // places. Both are in before the screen is shown.
        game::GameData::SetLeaderboardData({20120, 40});
        game::GameData::SetLeaderboardData({120, 40});
        screen->Show();
        // 600 frames of 1/60 s give the panel ten simulated seconds.
        for (int i = 0; i < 60 * 10; ++i) {
            engine::FrameLoop::RunFrame(*scene, 1.0f / 60);
            mostViews = std::max(mostViews, panel->_scroller->viewCount());
        }
        // SetActive was handed a raw pointer, so it is cleared once the scene is gone, and the
        // process-wide state is reset for whichever benchmark runs next.
        scene.reset();
        engine::Scene::SetActive(nullptr);
        game::ProcessState::Reset(1);
    }
    bench::Figure("ui.scroll_views_20k_climb", mostViews, "views");
}
BENCHMARK(BM_LeaderboardClimb)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
