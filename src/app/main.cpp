// cropline: the command line, then the window or the headless loop.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "app/WindowRun.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/SupportedCultures.h"
#include "game/presentation/TraceWriter.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"

#include <SDL.h>

namespace {

// Exit codes: 0 done, 1 a headless match did not end, 2 bad options or authored data, 3 the
// progress could not be saved.
constexpr int kSaveFailed = 3;

// Very little is allowed inside a signal handler, so it only raises this flag. The PumpEvents
// system added in main reads it in ordinary code and calls Application::Quit, whose listener can
// then write the save.
volatile std::sig_atomic_t g_terminate = 0;
void OnTerminate(int) {
    g_terminate = 1;
}

// The command line writes straight into these fields, so the values here are what a run gets when
// a flag is absent. A negative seed asks for a random one; trace and matches are read only by the
// headless run.
struct Options {
    bool headless = false;
    std::string trace;
    std::string screenshot;
    float at = 40;
    std::string level;
    long long seed = -1;
    int matches = 1;
    bool verbose = false;
    std::string dataDir;
    int quality = 1;
    std::string size;
    std::string assets;
    std::string script;
    std::string culture;
    bool debugConsole = false;
    bool botLab = false;
};

// The save record lives in --data-dir, or in the user's data directory.
std::filesystem::path DataDirectory(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    // SDL hands over a string the caller must free, so the path takes its copy before SDL_free. A
    // null result, when SDL has no such directory, falls through to a folder under the working
    // directory.
    if (char* pref = SDL_GetPrefPath("cropline", "cropline")) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir;
    }
    return std::filesystem::current_path() / "cropline-data";
}

// Whatever the log setting, the player hears that the progress was not saved: one line on standard
// error per new failure, and the window's title while a window is up.
class SaveFailureNotice {
public:
    SaveFailureNotice() {
        // The callback holds `this`, so the object must stay where it is: copying is deleted and
        // the destructor ends the subscription.
        _subscription = game::Hub::SaveFailed.Subscribe([this](const engine::PrefsResult* result) {
            // Set before the duplicate check, so a repeated failure still counts towards the exit
            // code.
            _failed = true;
            std::string message = result ? result->message : std::string("unknown error");
            // Only a message equal to the last one is dropped: failures A, A, B, A print three
            // lines.
            if (message == _last) return;
            _last = message;
            std::fprintf(stderr, "cropline: your progress was not saved: %s\n", message.c_str());
            if (SDL_Window* window = SDL_GL_GetCurrentWindow())
                SDL_SetWindowTitle(window, "Cropline - progress NOT saved (see the terminal)");
        });
    }
    ~SaveFailureNotice() { _subscription.Dispose(); }
    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;
    // The exit code of a run that would otherwise end with `rc`; bad input (2) stays the answer.
    int ExitCode(int rc) const { return _failed && rc != 2 ? kSaveFailed : rc; }

private:
    engine::Disposable _subscription;
    std::string _last;
    // Stays true once set, even if a later save succeeds. ExitCode then turns 0 or 1 into 3 and
    // leaves 2 alone.
    bool _failed = false;
};

// Builds the scene, steps it at a fixed 1/60 s until the session is done, then saves and prints
// one JSON line per summary. Summaries go to stdout and errors to stderr, so the output can be
// piped.
int RunHeadless(const Options& o) {
    // Set before the scene is built: with this flag AudioDevice::Open picks the null device
    // instead of the system's output.
    engine::Application::isHeadless = true;
    engine::Scene scene("Game");
    game::ProcessState::ResetForScene();
    game::UpdateSystem::Init();

    game::GameScene built;
    try {
        built = game::GameScene::Build(scene, {.autopilot = true});
        // The looks are part of the match: reels set how wide a harvester cuts.
        game::VisualScene::Add(scene, built);
    } catch (const engine::AssetError& e) {
        std::fprintf(stderr, "cropline: %s\n", e.what());
        return 2;
    }

    game::TraceWriter trace;
    if (!o.trace.empty()) {
        std::string error;
        if (!trace.Open(o.trace, error)) {
            std::fprintf(stderr, "cropline: %s\n", error.c_str());
            return 2;
        }
        // The callback refers to the local `trace`, so the writer has to stay alive for as long as
        // the frame loop changes states.
        built.manager->OnStateEntering = [&trace](game::GameState next, game::GameState old) {
            trace.Write("StateChange", "{\"from\": \"" + std::string(game::ToString(old)) + "\", \"to\": \"" +
                                           std::string(game::ToString(next)) + "\"}");
        };
    }

    game::HeadlessSession session(
        *built.manager,
        {.matches = o.matches, .level = o.level, .levels = built.levels, .throughScreens = true});
    // An empty answer counts as an error only when a field was asked for; without --level the
    // check is skipped.
    if (!o.level.empty() && session.ChooseLevel().empty()) {
        std::fprintf(stderr,
                     "cropline: there is no field \"%s\" (give a number from 1 to %d, or a field id)\n",
                     o.level.c_str(), game::LevelsSettings::Count(built.levels));
        return 2;
    }
    // A match is 120 s of game time by default; the cap only guards against a flow that never ends.
    const long frameCap = 60L * 60 * 30 * std::max(1, o.matches);
    // One match allows 60 * 60 * 30 = 108000 frames, which at 1/60 s each is 1800 s of game time;
    // three matches allow 324000.
    long frames = 0;
    engine::FrameLoop::RunHeadless(scene, 1.0f / 60, [&] { return !session.Done() && frames++ < frameCap; });

    // Saves even when the loop stopped early, and before the results are printed.
    session.Save();
    for (auto& s : session.Summaries()) std::printf("%s\n", game::HeadlessSession::ToJson(s).c_str());
    if (!session.Done()) {
        std::fprintf(stderr, "cropline: the match did not end (%ld frames)\n", frames);
        // An unfinished session means either a requested quit, which is a normal end, or the frame
        // cap, which is a failure.
        return engine::Application::quitRequested ? 0 : 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cropline: drive a combine harvester, grow your chain of trucks, outlast the bots."};
    Options o;
    app.add_flag("--headless", o.headless, "Play full matches with the autopilot and print a JSON summary");
    app.add_option("--trace", o.trace, "Write one JSON line per signal and state change to FILE");
    // The option is kept so that the mode is chosen by whether the flag was given, through
    // count(), not by the file name's text.
    CLI::Option* screenshot = app.add_option("--screenshot", o.screenshot,
                                             "Render a seeded autopilot match offscreen to FILE (PNG)");
    app.add_option("--at", o.at,
                   "Game time of the screenshot, seconds (0 to " +
                       std::to_string(static_cast<int>(app::kLatestScreenshot)) + ")");
    app.add_option("--level", o.level, "Field to play (index from 1, or id)");
    app.add_option("--seed", o.seed, "Seed of the shared random source");
    app.add_option("--matches", o.matches, "Matches to play in a row")->check(CLI::Range(1, 100000));
    app.add_flag("--verbose", o.verbose, "Keep the log on");
    app.add_option("--data-dir", o.dataDir, "Where the save record lives");
    app.add_option("--quality", o.quality, "Quality level, 0 (no shadows) or 1")->check(CLI::Range(0, 1));
    app.add_option("--size", o.size, "Window or capture size, WxH");
    app.add_option(
        "--script", o.script,
        "Replay a session script (timed presses, keys and shots) in the window or with --screenshot");
    app.add_flag(
        "--bot-lab", o.botLab,
        "The bot lab: field 1 with nobody driving; the debug console spawns and removes bots, a held "
        "mouse drops sheaves");
    app.add_flag("--debug-console", o.debugConsole,
                 "Open the debug console (F1) at the start, also in a --screenshot");
    app.add_option("--assets", o.assets, "Read the authored data from DIR instead of the built-in assets");
    app.add_option("--culture", o.culture, "Texts to show: en-US, ru-RU or uk-UA (default: the system's)");
    app.set_version_flag("--version", std::string("cropline ") + CROPLINE_VERSION);
    // Returns from main on a parse error, --help or --version, so none of those touches the save
    // record below.
    CLI11_PARSE(app, argc, argv);

    if (!o.assets.empty()) engine::Resources::SetRoot(o.assets);
    if (!o.culture.empty()) {
        if (!game::SupportedCultures::IsSupported(o.culture)) {
            std::fprintf(stderr, "cropline: --culture wants en-US, ru-RU or uk-UA (got \"%s\")\n",
                         o.culture.c_str());
            return 2;
        }
        game::CultureManager::SetLanguage(o.culture);
    }
    engine::Log::SetConsoleSink(true);
    if (o.verbose) engine::Log::SetForcedOn(true);
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    // A given seed keeps its low 32 bits, so 4294967296 plays the same as 0.
    std::uint32_t seed = o.seed >= 0 ? static_cast<std::uint32_t>(o.seed) : std::random_device{}();
    engine::Random::InitState(seed);

    // Must exist before the store is opened, so that a save failure signalled from there on is
    // heard, and must live until the exit code is worked out.
    SaveFailureNotice notice;
    game::GameData::OpenStore(DataDirectory(o));
    game::GameData::Create();

    // Quitting in any mode (closing the window, or SIGTERM and Ctrl+C, which quit) saves first.
    engine::Application::AddQuitListener([] { game::GameData::Save(); });
    engine::FrameLoop::AddSystem(engine::Stage::PumpEvents, [](float) {
        if (g_terminate) engine::Application::Quit();
    });

    // Tested first, so --screenshot wins over --headless. The options are filled by position and
    // have to follow the field order of ScreenshotOptions.
    if (screenshot->count() > 0)
        return notice.ExitCode(app::RunScreenshot(
            {o.screenshot, o.at, o.level, o.seed, o.quality, o.size, o.script, o.debugConsole, o.botLab}));
    if (!o.script.empty() && o.headless) {
        std::fprintf(stderr, "cropline: --script plays in the window or with --screenshot, not --headless\n");
        return 2;
    }
    if (!o.headless) {
        // Also filled by position; the literal false is `fullscreen`, which has no flag here.
        int rc =
            app::RunWindow({o.level, o.seed, o.quality, o.size, false, o.script, o.debugConsole, o.botLab});
        // The raw code is compared before ExitCode sees it, because kNoDisplay and kSaveFailed are
        // both 3. A script cannot play headless, so with one the missing display is the final
        // answer.
        if (rc != app::kNoDisplay || !o.script.empty()) return notice.ExitCode(rc);
        // No display: it said so in one line; play the headless match instead.
    }
    return notice.ExitCode(RunHeadless(o));
}
