#include "app/App.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <filesystem>
#include <future>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <system_error>

#include "app/Balance.h"
#include "app/LevelRunner.h"
#include "app/SceneLoader.h"
#include "app/StateDump.h"
#include "app/WinRate.h"
#include "data/GameSounds.h"
#include "data/SoundManager.h"
#include "data/SoundResourcesManager.h"
#include "engine/app/Browser.h"
#include "engine/app/Engine.h"
#include "engine/app/Platform.h"
#include "engine/app/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/resources/ContentCheck.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/GameContentRules.h"
#include "framework/GameTypes.h"
#include "framework/MenuGame.h"
#include "services/RequestManager.h"
#include "services/ZolvaManager.h"

namespace app {

namespace {

engine::LogLevel ParseLogLevel(const std::string& name) {
    if (name == "info") return engine::LogLevel::Info;
    if (name == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Warning;
}

// The page's questions in the browser (its tests ask them): "state" gives the state dump,
// "point PATH" the screen pixel [x, y] of a UI element (origin bottom-left), "null" when unseen.
std::string AnswerPage(engine::Engine& engine, const std::string& question) {
    const std::string point = "point ";
    if (question == "state") return BuildStateDump(engine, nullptr).dump();
    if (question.rfind(point, 0) != 0) return "";
    std::optional<glm::vec2> at = engine.ui.ScreenPointOf(question.substr(point.size()));
    return at ? nlohmann::json{at->x, at->y}.dump() : "null";
}

// The home music starts on the first frame: its samples are decoded now, while the window opens,
// rather than when it first plays.
void DecodeHomeMusic(engine::Engine& engine) {
    Zolva::GameUtils::SoundManager* sound = Zolva::GameUtils::SoundManager::Get();
    Zolva::SoundResourcesManager* clips = sound ? sound->resources() : nullptr;
    if (!clips) return;
    for (engine::Transform* root : engine.scene.roots()) {
        const Zolva::GameSounds* sounds = root->gameObject().GetComponentInChildren<Zolva::GameSounds>(true);
        if (!sounds) continue;
        auto it = clips->musics.find(sounds->homeMusic);
        if (it != clips->musics.end() && it->second) it->second->samples();
        return;
    }
}

// What a window run loads before its first frame: the saved progress in `dataDir` (none when
// empty), the scene, the stored level, the services' options, the input script, the sound device
// and the home music. False after logging what failed.
bool LoadWindowRun(engine::Engine& engine, const Options& options, const std::string& dataDir) {
    if (!dataDir.empty() && !UseDataFolder(engine, dataDir, options.commitJournal)) return false;
    bool ready = LoadScene(engine, options.scene) != nullptr;
    SetStoredLevel(options.level);
    ApplyServiceOptions(engine, options);
    if (ready && !options.script.empty()) ready = QueueScriptFile(engine, options.script);
    if (ready && engine.audio.Open() && !engine.audio.silent()) DecodeHomeMusic(engine);
    return ready;
}

// Runs LoadWindowRun on another core while the caller opens the window; most of a cold start is
// the GL driver's own loading. Without threads (browser builds) the result is invalid and the
// caller loads after.
std::future<bool> LoadBeside(engine::Engine& engine, const Options& options, const std::string& dataDir) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        return std::async(std::launch::async,
                          [&engine, &options, &dataDir] { return LoadWindowRun(engine, options, dataDir); });
    } catch (const std::system_error&) {
    }
#else
    (void)engine;
    (void)options;
    (void)dataDir;
#endif
    return {};
}

// A window run; with --headless the window stays hidden (screenshots, benchmarks) and time is fixed.
// The engine and the window live on the heap: in the browser the loop outlives this stack.
// Until the content has loaded, this thread touches nothing of the engine but its log.
int RunWindowed(engine::Engine& engine, const Options& options, const std::string& dataDir) {
    engine.ui.PrefetchFonts();  // baked on other cores while the window and the scene load
    auto windowOwner = std::make_unique<engine::Window>(engine.log);
    engine::Window& window = *windowOwner;
    engine::WindowConfig windowConfig;
    windowConfig.hidden = options.headless;
    windowConfig.vsync = options.benchFrames == 0;
    // Content loads at the size the window asks for; Attach sets the drawable's before the first frame.
    engine.platform.SetWindowRun(true);
    engine.platform.SetScreenSize(windowConfig.width, windowConfig.height);
    bool video = window.StartVideo(windowConfig);  // before content is parsed beside it
    std::future<bool> loading = video ? LoadBeside(engine, options, dataDir) : std::future<bool>{};
    bool opened = video && window.Open(windowConfig);
    std::unique_ptr<engine::GlRenderer> renderer;
    if (opened) renderer = engine::GlRenderer::Create(&engine::Window::GetProcAddress, window.isGles(), engine.log);
    bool ready = loading.valid() ? loading.get() : opened && renderer && LoadWindowRun(engine, options, dataDir);
    if (!opened) {
        if (window.noDisplay())
            engine.log.Error(
                "App : no display to show the game's window on; without one, play the headless main "
                "job: scripts/play --headless --autoplay --levels 10");
        return 1;
    }
    if (!renderer) return 1;
    renderer->meshes = std::move(engine.renderer->meshes);  // the shapes the content asked for while loading
    engine.renderer = std::move(renderer);
    window.Attach(engine);
    window.onBack = PressInGameBack;
    engine::browser::SetPageQuery([&engine](const std::string& question) { return AnswerPage(engine, question); });
    // A script drives the pointer in place of the mouse and touch (screenshots, benchmarks).
    if (ready && !options.script.empty()) engine.input.UseSource(engine::InputSourceKind::Script);
    engine::WindowLoopOptions loop;
    loop.frames = options.benchFrames > 0 ? options.benchFrames : options.frames;
    loop.fixedDeltaTime = options.headless ? engine.config().headlessDeltaTime : 0.0f;
    loop.screenshot = options.screenshot;
    loop.measure = options.benchFrames > 0;
#if defined(__GLIBC__)
    // What the start freed (the content's JSON, decoded images once on the GPU) lies in the heaps
    // of the threads that loaded it, where nothing later reuses it: its pages go back.
    loop.afterFirstFrame = [] { malloc_trim(0); };
#endif
    engine::FrameTimes times;
    if (ready) times = engine::RunWindowLoop(engine, window, loop);
    // GL objects are freed while the window's context still exists. The window closes before the
    // quit hooks run: the GL driver's libraries leave memory before the session is sent.
    engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
    window.Close();
    engine.Shutdown();
    if (!ready) return 1;
    if (loop.measure)
        std::printf("median_ms=%.3f p95_ms=%.3f\n", times.Percentile(0.5), times.Percentile(0.95));
    if (options.firstFrameTime && times.firstShown)
        std::printf("first_frame_unix_ns=%lld\n", static_cast<long long>(times.firstShown->time_since_epoch() /
                                                                      std::chrono::nanoseconds(1)));
    return times.screenshotFailed ? 1 : 0;
}

}  // namespace

void ApplyServiceOptions(engine::Engine& engine, const Options& options) {
    if (options.offline) engine.platform.SetNetworkReachable(false);
    Zolva::GameUtils::ZolvaManager* hub = Zolva::ZolvaBehaviour::ZOLVAMANAGER.Get();
    Zolva::GameUtils::RequestManager* requests = hub ? hub->requestManager.Get() : nullptr;
    if (!requests || (options.api.empty() && !options.apiDev)) return;
    requests->development = true;
    if (!options.api.empty()) requests->developmentBase = options.api;
}

void PressInGameBack() {
    Zolva::Game* game = Zolva::ZolvaBehaviour::GAME.Get();
    Zolva::MenuGame* menu = game ? game->menuGame.Get() : nullptr;
    if (!menu || !menu->gameObject().activeInHierarchy()) return;
    engine::Button* back = menu->bBack.Get();
    if (back && back->IsInteractable()) back->onClick.Invoke();
}

int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Spin Forge: spinning-top arena fights and a merge garage."};
    cli.add_flag("--headless", options.headless, "run without a window, with a fixed time step");
    cli.add_option("--frames", options.frames, "stop after N frames (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--content", options.contentDir, "content folder (default: next to the program)");
    cli.add_option("--data-dir", options.dataDir, "folder of the saved progress (--autoplay: memory only)");
    cli.add_flag("--check-content", options.checkContent, "load and check every content file, then exit");
    cli.add_option("--screenshot", options.screenshot, "write a PNG of the last frame at exit");
    cli.add_option("--bench-frames", options.benchFrames, "render N frames, then print median and p95 times")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--first-frame-time", options.firstFrameTime,
                 "print the wall clock (Unix nanoseconds) when the first frame is shown");
    cli.add_flag("--autoplay", options.autoplay, "the bot plays: it starts levels and fights");
    cli.add_option("--levels", options.levels, "levels to play (with --autoplay, default 1)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--level", options.level, "start at stored level N (its map is the first fight's)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--script", options.script,
                   "play scripted input from FILE (press, move, release, tap, hold, wait, click)");
    cli.add_option("--scene", options.scene, "the scene to load from content/scenes (default Main; TurretYard)");
    cli.add_option("--dump-state", options.dumpState, "write the game state as JSON to FILE at exit");
    // Every seed plays every level: the bounds keep a run to hours, not years.
    cli.add_option("--winrate", options.winrate,
                   "play levels 1..--levels (default 10) with N seeds (up to 1000), print win rates")
        ->check(CLI::Range(0, kMaxWinRateSeeds));
    cli.add_option("--balance", options.balance,
                   "play the whole loop from a fresh game over levels 1..--levels (default 30) with N seeds "
                   "in parallel processes; print the curve per level")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--balance-seed", options.balanceSeed, "one seed of --balance (the worker process)")
        ->group("");
    cli.add_option("--jobs", options.jobs, "--balance: processes at once (default: the cores)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--csv", options.csv, "--balance: write the curve per level as CSV to FILE");
    cli.add_flag("--balance-check", options.balanceCheck,
                 "--balance: fail when level 1 is won first try below 90% or a level is never won");
    cli.add_option("--commit-journal", options.commitJournal,
                   "append the digest of every store commit to FILE (for kill tests)");
    cli.add_flag("--realtime", options.realtime, "headless frames keep pace with the clock (sound recordings)");
    cli.add_option("--api", options.api, "send analytics to the games API at this base address (development)");
    cli.add_flag("--api-dev", options.apiDev, "send analytics to the local API server (spinforge-api, port 3000)");
    cli.add_flag("--offline", options.offline, "the device reports no network (the offline overlay shows)");
    cli.add_option("--log-level", options.logLevel, "lowest level written to stderr")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        cli.exit(e, out, err);
        err << cli.help();
        return 2;
    }
    if (options.winrate > 0 && options.levels > kMaxWinRateLevels) {
        err << "--levels: at most " << kMaxWinRateLevels << " with --winrate\n" << cli.help();
        return 2;
    }
    return -1;
}

int Main(int argc, char** argv) {
    Options options;
    if (int code = ParseCommandLine(argc, argv, options, std::cout, std::cerr); code >= 0) return code;
    options.contentDir = FindContentRoot(options.contentDir, argc > 0 ? argv[0] : "");
    if (options.winrate > 0) return RunWinRate(options, std::cout);
    if (options.balanceSeed >= 0) return RunBalanceSeed(options, std::cout);
    if (options.balance > 0) return RunBalance(options, argc > 0 ? argv[0] : "", std::cout);
    return Run(options);
}

std::string FindContentRoot(const std::string& given, const char* argv0) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = engine::Platform::ProgramFile(argv0);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "content" / "Resources", ec)) return (dir / "content").string();
        if (dir == dir.root_path()) break;
    }
    return "content";
}

bool UseDataFolder(engine::Engine& engine, const std::string& dataDir, const std::string& commitJournal) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string file = (std::filesystem::path(dataDir) / engine::SqlitePreferenceStore::FILE_NAME).string();
    auto store = std::make_unique<engine::SqlitePreferenceStore>(file, engine.log);
    if (!commitJournal.empty() && !store->SetCommitJournal(commitJournal)) {
        engine.log.Error("App : cannot write the commit journal " + commitJournal);
        return false;
    }
    engine.SetPreferenceStore(std::move(store));
    engine.platform.SetDataFolder(dataDir);
    return true;
}

int Run(const Options& options) {
    bool windowRun =
        !options.checkContent && (!options.headless || !options.screenshot.empty() || options.benchFrames > 0);
    if (windowRun) engine::Window::LoadLibraryBeside();  // on its own thread, while the engine starts
    engine::EngineConfig config;
    config.headless = options.headless;
    config.seed = options.seed;
    // Held until the store is closed: a second game on the same folder would fight over the store.
    // Like the engine it lives on the heap, for the browser's loop that outlives this stack.
    auto lockOwner = std::make_unique<engine::DataFolderLock>();
    engine::DataFolderLock& lock = *lockOwner;
    auto engineOwner = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *engineOwner;
    engine.log.SetStderrLevel(ParseLogLevel(options.logLevel));
    engine.resources.SetContentRoot(options.contentDir);
    Zolva::RegisterGameTypes(engine);
    if (options.checkContent) {
        engine::ContentCheckResult result =
            engine::CheckContent(engine, std::cout, Zolva::GameContentRules(engine));
        return result.errors == 0 ? 0 : 1;
    }
    // A game run loads many templates it never builds (every enemy, tier and effect it may need).
    engine.resources.SetTemplatesParsedOnUse(true);
    // The bot plays a fresh game in memory unless told where: it leaves the saved progress alone.
    std::string dataDir = options.dataDir;
    if (dataDir.empty() && !options.autoplay) dataDir = engine::SqlitePreferenceStore::DefaultDataDir();
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (!lock.Acquire(dataDir)) {
            engine.log.Error("App : another Spin Forge is already running with the data folder '" + dataDir +
                             "'; close it first, or give this one another --data-dir");
            return 1;
        }
        // A window run opens its store with the content, beside the window's opening.
        if (!windowRun && !UseDataFolder(engine, dataDir, options.commitJournal)) return 1;
    }
    if (windowRun) {
        if (options.autoplay || !options.dumpState.empty())
            engine.log.Warning("App : --autoplay and --dump-state need a headless run without --screenshot");
        return RunWindowed(engine, options, dataDir);
    }
    engine.KeepImagesEncoded(true);  // nothing is drawn
    return RunHeadlessJob(engine, options);
}

}  // namespace app
