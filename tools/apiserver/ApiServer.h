// The publisher games API as a small local server for development and tests: it listens on
// 127.0.0.1, takes the analytics sessions the game posts (API version 6), keeps them in memory
// and, when given a file, appends each as one JSON line; a session posted again (same key) is
// stored once. For tests it can also answer slowly, with an error status or with a body that is
// not JSON.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace apiserver {

struct ServerOptions {
    int port = 3000;         // 0: any free port (see ApiServer::port)
    std::string storeFile;   // sessions appended here as JSON lines; empty: memory only
};

// How the server misbehaves, for tests of a failing API.
struct Faults {
    int delayMs = 0;          // before every answer
    int status = 0;           // answer this status instead of 200 when not 0
    bool garbage = false;     // answer a body that is not JSON
};

class ApiServer {
public:
    static constexpr const char* SESSION_PATH = "/v6/analytics/session";

    ApiServer();
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; false when the port cannot be bound.
    bool Start(const ServerOptions& options);
    void Stop();
    int port() const { return _port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/v"; }

    void SetFaults(const Faults& faults);
    // The sessions stored so far (each the posted JSON), and the query of each post.
    std::vector<nlohmann::json> sessions() const;
    std::vector<std::string> queries() const;
    int requestCount() const { return _requests.load(); }

private:
    void _Routes();
    // Whether a session with the posted session's key is stored already (under _mutex).
    bool _IsStored(const nlohmann::json& posted) const;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::string _storeFile;
    mutable std::mutex _mutex;
    Faults _faults;
    std::vector<nlohmann::json> _sessions;
    std::vector<std::string> _queries;
    std::atomic<int> _requests{0};
};

}  // namespace apiserver
