// spinforge-api: the local games API for development. Run it, then the game with --api-dev
// (or --api http://127.0.0.1:PORT/v): the sessions the game posts are printed and kept.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apiserver/ApiServer.h"

namespace {
// A signal handler may portably write only this kind of plain flag, so the handlers set it and the
// loop does the stopping.
volatile std::sig_atomic_t stopRequested = 0;
}

int main(int argc, char** argv) {
    apiserver::ServerOptions options;
    CLI::App cli{"Local games API for Spin Forge: stores the analytics sessions the game posts."};
    cli.add_option("--port", options.port, "port on 127.0.0.1 (0: any free one)")->check(CLI::Range(0, 65535));
    cli.add_option("--store", options.storeFile, "append every session to FILE as one JSON line");
    // Returns from main on --help or a bad option, before any port is bound.
    CLI11_PARSE(cli, argc, argv);
    apiserver::ApiServer server;
    if (!server.Start(options)) {
        std::fprintf(stderr, "spinforge-api: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    // The URL is read after Start because port 0 is resolved to a real one there.
    std::printf("spinforge-api: listening on %s (Ctrl-C stops)\n", server.baseUrl().c_str());
    // Piped output is buffered, so without the flush a waiting script would not see the address.
    std::fflush(stdout);
    size_t shown = 0;
    while (!stopRequested) {
        // A stop request is noticed after this sleep at the latest, within roughly 200 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<nlohmann::json> sessions = server.sessions();
        // The list only grows, so shown marks where to resume: with 2 printed and 5 stored,
        // indexes 2 to 4 follow.
        for (; shown < sessions.size(); ++shown) {
            const nlohmann::json& s = sessions[shown]["session"];
            std::printf("session %s: %zu games, %d won, %d lost\n", s.value("key", "?").c_str(),
                        s.contains("games") ? s["games"].size() : 0, s.value("nb_win", 0), s.value("nb_lose", 0));
            std::fflush(stdout);
        }
    }
    server.Stop();
    return 0;
}
