#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/app/Engine.h"

namespace app {

namespace {

engine::LogLevel ParseLogLevel(const std::string& name) {
    if (name == "info") return engine::LogLevel::Info;
    if (name == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Warning;
}

}  // namespace

int Main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Spin Forge: spinning-top arena fights and a merge garage."};
    cli.add_flag("--headless", options.headless, "run without a window, with a fixed time step");
    cli.add_option("--frames", options.frames, "stop after N frames (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--content", options.contentDir, "content folder (default: next to the program)");
    cli.add_option("--data-dir", options.dataDir, "folder of the saved progress");
    cli.add_option("--log-level", options.logLevel, "lowest level written to stderr")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        std::fprintf(stderr, "%s", cli.help().c_str());
        return 2;
    }
    return Run(options);
}

int Run(const Options& options) {
    engine::EngineConfig config;
    config.headless = options.headless;
    config.seed = options.seed;
    engine::Engine engine(config);
    engine.log.SetStderrLevel(ParseLogLevel(options.logLevel));
    if (!options.headless) {
        std::fprintf(stderr, "spinforge: no window support in this build yet; use --headless\n");
        return 1;
    }
    if (options.frames >= 0)
        engine.RunFrames(options.frames);
    else
        while (engine.IsRunning()) engine.Tick(config.headlessDeltaTime);
    engine.Shutdown();
    return 0;
}

}  // namespace app
