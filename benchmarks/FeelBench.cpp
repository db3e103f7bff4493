// How the game feels to a person, measured on the running game at 540x960: the view and the player's
// tightest turn at the start of a match on the first field, the fields' size in view widths, and
// seeded matches played by an autopilot made as slow as a new player (it sees what to do 0.3 s
// late, and swipes as the autopilot does) beside the bots of the same matches.
//
// feel.view_cross_s: seconds the harvester takes at its speed to cross the ground the view shows
// from its bottom edge to its top edge (at least 2.5).
// feel.turn_half_circle_view_widths: how far aside a drag held at right angles to the course takes
// the harvester by the time it has turned half a circle, in widths of the view at the harvester's
// row (at most 0.7).
// feel.field1_view_widths, feel.largest_field_view_widths: the fields' width between their walls
// in view widths (4 to 6 and 10 to 15).
// feel.harvester_view_y: the harvester's height on the screen, 0 at the bottom (below 0.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Figures.h"
#include "engine/core/Application.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/opponents/Autopilot.h"
#include "game/opponents/TreeTicker.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60;

// Where a point of the view meets the ground; none above the horizon.
std::optional<Vector3> Ground(const engine::Camera& camera, Vector2 viewport) {
    const engine::Ray ray = camera.ViewportPointToRay(viewport);
    if (ray.direction.y > -1e-6f) return std::nullopt;
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

constexpr int kLargest = 0;

// The game with its looks and nobody at the controls, a match started on `level` (from 1;
// kLargest: the last field, the largest).
struct LiveMatch {
    engine::Scene scene{"Feel"};
    game::GameScene built;
    game::VisualScene visuals;

    LiveMatch(int level, std::uint32_t seed) {
        engine::Application::isHeadless = true;
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        game::ProcessState::Reset(seed);
        game::UpdateSystem::Init();
        engine::Scene::SetActive(&scene);
        built = game::GameScene::Build(scene);
        visuals = game::VisualScene::Add(scene, built);
        visuals.camera->SetPixelSize(kWidth, kHeight);
        Run(2);
        if (level == kLargest) level = game::LevelsSettings::Count(built.levels);
        if (game::IngameManager* ingame = game::IngameManager::Instance())
            if (game::LevelData* data = built.levels->GetLevelDataAt(level))
                ingame->SetCurrentLevelId(data->LevelId);
        built.manager->StartGame();
        for (int i = 0; i < 600 && !(game::GameManager::MatchRunning() && built.player->IsRunning()); ++i)
            Run(1);
        Run(2); // the camera has followed
    }
    ~LiveMatch() { engine::Scene::SetActive(nullptr); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(scene, kFrame);
    }
};

struct View {
    float height = 0;     // ground from the bottom edge to the top edge, along the screen's middle
    float width = 0;      // ground across the screen at the harvester's row
    float harvesterY = 0; // the harvester on the screen, 0 bottom .. 1 top
    float fieldWidth = 0;
};

View MeasureView(LiveMatch& match) {
    View v;
    const engine::Camera& camera = *match.visuals.camera;
    const Vector3 at = match.built.player->Position();
    v.harvesterY = camera.WorldToViewportPoint(at).y;
    const auto bottom = Ground(camera, {0.5f, 0}), top = Ground(camera, {0.5f, 1});
    v.height = bottom && top ? engine::math::Distance(*bottom, *top) : 1e9f;
    const auto left = Ground(camera, {0, v.harvesterY}), right = Ground(camera, {1, v.harvesterY});
    v.width = left && right ? engine::math::Distance(*left, *right) : 1e9f;
    if (game::PlayField* field = game::IngameManager::Instance()->GetPlayField())
        v.fieldWidth = field->GetWorldBounds().size().x;
    return v;
}

// Holds a drag at right angles to the course (to the right) until the harvester has turned half a
// circle; how far aside that took it, in metres.
float HalfCircleAside(LiveMatch& match) {
    game::HarvesterMachine& h = *match.built.player;
    const Vector2 centre{kWidth * 0.5f, kHeight * 0.5f};
    const engine::Camera& camera = *match.visuals.camera;
    engine::Input::FeedPointer(true, centre);
    match.Run(1);
    std::optional<Vector3> start;
    Vector3 right0{0};
    float turned = 0, last = h.CurrentDirection(), aside = 0;
    for (int frame = 0; frame < 60 * 20 && turned < 180 && h.IsRunning(); ++frame) {
        const Vector3 forward = camera.transform().forward();
        engine::Input::FeedPointer(
            true, game::Autopilot::DragPoint(h.CurrentDirection() + 90, forward, centre, 0.4f * kWidth));
        const Vector3 before = h.Position();
        match.Run(1);
        const float step = engine::math::DeltaAngle(last, h.CurrentDirection());
        last = h.CurrentDirection();
        if (!start && step != 0) {
            start = before;
            right0 = h.transform().right();
        }
        if (!start) continue;
        turned += step;
        aside = std::max(aside, std::fabs(glm::dot(h.Position() - *start, right0)));
    }
    engine::Input::FeedPointer(false, centre);
    return turned >= 180 ? aside : 1e9f;
}

struct FeelRun {
    View first, largest;
    float speed = 0, aside = 0;
};

void BM_Feel(benchmark::State& state) {
    for (auto _ : state) {
        const FeelRun run = bench::InChild<FeelRun>([] {
            FeelRun r;
            LiveMatch match(1, 1);
            r.first = MeasureView(match);
            r.speed = match.built.player->Speed();
            r.aside = HalfCircleAside(match);
            return r;
        });
        const View largest = bench::InChild<View>([] {
            LiveMatch match(kLargest, 1);
            return MeasureView(match);
        });
        if (run.speed <= 0 || run.first.width <= 0 || largest.width <= 0) {
            state.SkipWithError("no match to measure");
            return;
        }
        bench::Figure("feel.view_cross_s", run.first.height / run.speed, "s");
        bench::Figure("feel.turn_half_circle_view_widths", run.aside / run.first.width, "widths");
        bench::Figure("feel.field1_view_widths", run.first.fieldWidth / run.first.width, "widths");
        bench::Figure("feel.largest_field_view_widths", largest.fieldWidth / largest.width, "widths");
        bench::Figure("feel.harvester_view_y", run.first.harvesterY, "screen");
        bench::Figure("feel.view_width_m", run.first.width, "m");
        bench::Figure("feel.view_height_m", run.first.height, "m");
    }
}
BENCHMARK(BM_Feel)->Iterations(1)->Unit(benchmark::kSecond);

// [SECTION] Seeded matches: a new player's autopilot and the bots

// The autopilot, slowed: what its tree asks for reaches the fingers `delay` seconds later.
class SlowedAutopilot {
public:
    SlowedAutopilot(game::Autopilot& pilot, float delay) : _delay(delay) {
        game::TreeTicker* ticker = pilot.Ticker();
        if (!ticker || delay <= 0) return;
        _player = pilot.player.Get();
        _apply = std::move(ticker->courseRequested);
        ticker->courseRequested = [this](float course) { _queue.emplace_back(engine::Time::time, course); };
    }
    // Before each frame: hand over what is due.
    void Step() {
        if (_player && !_player->IsRunning()) _queue.clear();
        while (!_queue.empty() && _queue.front().first + _delay <= engine::Time::time + 1e-6) {
            const float course = _queue.front().second;
            _queue.pop_front();
            if (_apply) _apply(course);
        }
    }

private:
    float _delay;
    game::HarvesterMachine* _player = nullptr;
    std::function<void(float)> _apply;
    std::deque<std::pair<double, float>> _queue;
};

struct MatchStats {
    double seconds = 0;
    int playerDeaths = 0;
    int playerSuicides = 0;
    double playerHarvest = 0;
    bool timeout = false;
    int bots = 0;
    int botDeaths = 0;
    int botSuicides = 0; // into their own chains
    int playerKills = 0;
    double botHarvest[16] = {};
};

MatchStats PlayMatch(int level, std::uint32_t seed, float delay) {
    return bench::InChild<MatchStats>([=] {
        // Tuning: CROPLINE_FEEL_ASSETS=DIR plays with the authored data of DIR.
        if (const char* assets = std::getenv("CROPLINE_FEEL_ASSETS")) engine::Resources::SetRoot(assets);
        engine::Application::isHeadless = true;
        game::ProcessState::Reset(seed);
        game::UpdateSystem::Init();
        engine::Scene scene{"Match"};
        engine::Scene::SetActive(&scene);
        game::GameScene built = game::GameScene::Build(scene, {.autopilot = true});
        game::VisualScene::Add(scene, built);
        game::HeadlessSession session(*built.manager, {1, std::to_string(level), built.levels});
        engine::FrameLoop::RunFrame(scene, kFrame); // the autopilot starts
        int suicides = 0, playerSuicides = 0;
        engine::Disposable deaths = game::Hub::HarvesterExploded.Subscribe([&](game::HarvesterMachine* h) {
            if (h && h->DeathReason() == game::HarvesterMachine::DeathReasonSuicide)
                ++(h == built.player ? playerSuicides : suicides);
        });
        std::optional<SlowedAutopilot> slowed;
        if (auto* pilot = scene.FindObjectOfType<game::Autopilot>(true)) slowed.emplace(*pilot, delay);
        for (long frames = 0; !session.Done() && frames < 60L * 60 * 10; ++frames) {
            if (slowed) slowed->Step();
            engine::FrameLoop::RunFrame(scene, kFrame);
        }
        MatchStats m;
        m.botSuicides = suicides;
        m.playerSuicides = playerSuicides;
        if (session.Summaries().empty()) return m;
        const auto& s = session.Summaries().back();
        m.seconds = s.gameSeconds;
        m.timeout = s.result == game::GameOverReason::Timeout;
        for (const auto& p : s.players) {
            if (!p.bot) {
                m.playerDeaths = p.deaths;
                m.playerKills = p.kills;
                m.playerHarvest = p.harvested;
            } else if (m.bots < 16) {
                m.botHarvest[m.bots++] = p.harvested;
                m.botDeaths += p.deaths;
            }
        }
        engine::Scene::SetActive(nullptr);
        return m;
    });
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Table {
    double medianSeconds = 0, deathsPerMinute = 0, timeouts = 0, playerHarvest = 0;
    double botHarvest = 0, botDeathsPerMinute = 0;
    double botSuicideShare = 0, botPlayerKillShare = 0; // of the bots' deaths
    double playerSuicideShare = 0;                      // of the player's
};

// `matches` seeds from 1 on `level`; CROPLINE_FEEL_SEEDS=N plays N instead.
Table Play(int level, int matches, float delay) {
    std::vector<double> seconds, harvest, bots;
    double minutes = 0, botMinutes = 0;
    int deaths = 0, botDeaths = 0, timeouts = 0, suicides = 0, playerKills = 0, playerSuicides = 0;
    for (int seed = 1; seed <= matches; ++seed) {
        const MatchStats m = PlayMatch(level, static_cast<std::uint32_t>(seed), delay);
        seconds.push_back(m.seconds);
        harvest.push_back(m.playerHarvest);
        minutes += m.seconds / 60;
        botMinutes += m.bots * m.seconds / 60;
        deaths += m.playerDeaths;
        botDeaths += m.botDeaths;
        suicides += m.botSuicides;
        playerKills += m.playerKills;
        playerSuicides += m.playerSuicides;
        timeouts += m.timeout ? 1 : 0;
        for (int b = 0; b < m.bots; ++b) bots.push_back(m.botHarvest[b]);
    }
    Table t;
    t.medianSeconds = Median(seconds);
    t.deathsPerMinute = minutes > 0 ? deaths / minutes : 0;
    t.timeouts = timeouts;
    t.playerHarvest = Median(harvest);
    t.botHarvest = Median(bots);
    t.botDeathsPerMinute = botMinutes > 0 ? botDeaths / botMinutes : 0;
    t.botSuicideShare = botDeaths > 0 ? static_cast<double>(suicides) / botDeaths : 0;
    t.playerSuicideShare = deaths > 0 ? static_cast<double>(playerSuicides) / deaths : 0;
    t.botPlayerKillShare = botDeaths > 0 ? static_cast<double>(playerKills) / botDeaths : 0;
    return t;
}

// The figures of one set of matches: `player` names the player's, `bots` the bots'.
void Report(const Table& t, const std::string& player, const std::string& bots) {
    bench::Figure("feel." + player + "_median_match_s", t.medianSeconds, "s");
    bench::Figure("feel." + player + "_deaths_per_min", t.deathsPerMinute, "1/min");
    bench::Figure("feel." + player + "_timeouts", t.timeouts, "matches");
    bench::Figure("feel." + player + "_median_harvest_pct", t.playerHarvest, "%");
    bench::Figure("feel." + player + "_suicide_share", t.playerSuicideShare, "ratio");
    bench::Figure("feel." + bots + "_median_harvest_pct", t.botHarvest, "%");
    bench::Figure("feel." + bots + "_deaths_per_bot_min", t.botDeathsPerMinute, "1/min");
    bench::Figure("feel." + bots + "_suicide_share", t.botSuicideShare, "ratio");
    bench::Figure("feel." + bots + "_killed_by_player_share", t.botPlayerKillShare, "ratio");
}

// 48 seeded matches on the first field, once with the autopilot as it is and once slowed by
// 0.3 s. feel.weak_*: the slowed autopilot's median match, deaths a minute and matches that
// reach the time-out (at least half); feel.bots_*: the bots of the slowed matches, their median
// harvest (at least a third of feel.autopilot_median_harvest_pct) and deaths a bot-minute;
// feel.autopilot_* and feel.bots_strong_*: the same with the autopilot at full strength.
void BM_FeelMatches(benchmark::State& state) {
    int matches = 48;
    if (const char* n = std::getenv("CROPLINE_FEEL_SEEDS")) matches = std::max(1, std::atoi(n));
    for (auto _ : state) {
        Report(Play(1, matches, 0), "autopilot", "bots_strong");
        Report(Play(1, matches, 0.3f), "weak", "bots");
    }
}
BENCHMARK(BM_FeelMatches)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
