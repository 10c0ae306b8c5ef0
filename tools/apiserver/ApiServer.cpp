/*
 * Handles posted sessions over HTTP and keeps them for the caller to read back. The constructor
 * registers the routes, Start binds the port and hands listening to a thread, and Stop ends that
 * thread. Handlers run outside the caller's thread, so _mutex guards the faults, sessions and
 * queries both sides use, while the request count is atomic. A post meets the fault settings
 * first, then parsing, then the duplicate check, and only then reaches the lists and the store
 * file.
 */
#include "apiserver/ApiServer.h"

#include <chrono>
#include <fstream>

#include <httplib.h>

namespace apiserver {

using nlohmann::json;

ApiServer::ApiServer() : _server(std::make_unique<httplib::Server>()) {
    // One request per connection: a stop never waits on a client's idle keep-alive.
    _server->set_keep_alive_max_count(1);
    _Routes();
}

ApiServer::~ApiServer() {
    // Destroying a std::thread that is still joinable terminates the process, so the join must
    // happen here.
    Stop();
}

void ApiServer::SetFaults(const Faults& faults) {
    std::lock_guard<std::mutex> lock(_mutex);
    _faults = faults;
}

std::vector<json> ApiServer::sessions() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _sessions;
}

std::vector<std::string> ApiServer::queries() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queries;
}

namespace {

std::string QueryOf(const httplib::Request& request) {
    std::string query;
    // Values are not encoded again: parameters a=1 and b=2 give "a=1&b=2", and no parameters give
    // an empty string.
    for (const auto& [name, value] : request.params) query += (query.empty() ? "" : "&") + name + "=" + value;
    return query;
}

// The key of a posted session; null when it has none.
json SessionKey(const json& posted) {
    auto session = posted.find("session");
    if (session == posted.end() || !session->is_object()) return nullptr;
    return session->value("key", json());
}

}  // namespace

bool ApiServer::_IsStored(const json& posted) const {
    json key = SessionKey(posted);
    // Sessions without a key never count as duplicates, so each such post is stored.
    if (key.is_null()) return false;
    for (const json& stored : _sessions)
        if (SessionKey(stored) == key) return true;
    return false;
}

void ApiServer::_Routes() {
    _server->Post(SESSION_PATH, [this](const httplib::Request& request, httplib::Response& response) {
        ++_requests;
        Faults faults;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Copied so that the delay below runs without holding the lock.
            faults = _faults;
        }
        if (faults.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs));
        // Garbage wins over status: with both set, the HTML goes out and the status is left alone.
        if (faults.garbage) {
            response.set_content("<html>502 Bad Gateway</html>", "text/html");
            return;
        }
        if (faults.status != 0) {
            response.status = faults.status;
            response.set_content(R"({"error":"refused by the test"})", "application/json");
            return;
        }
        // With exceptions off, malformed text yields a discarded value, which fails the object
        // check like an array does.
        json session = json::parse(request.body, nullptr, false);
        if (!session.is_object()) {
            response.status = 400;
            response.set_content(R"({"error":"the body is not a JSON object"})", "application/json");
            return;
        }
        size_t stored = 0;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // A retry of a post whose answer was lost (a timeout) is taken but not stored twice.
            if (_IsStored(session)) {
                response.set_content(json{{"ok", true}, {"stored", _sessions.size()}, {"again", true}}.dump(),
                                     "application/json");
                return;
            }
            _sessions.push_back(session);
            // Pushed under the same lock as the session, so both lists share their indexes; a
            // repeated post adds to neither.
            _queries.push_back(QueryOf(request));
            stored = _sessions.size();
            // Writing under the lock keeps lines whole and in the order of _sessions; the
            // temporary stream closes with the statement.
            if (!_storeFile.empty()) std::ofstream(_storeFile, std::ios::app) << session.dump() << '\n';
        }
        response.set_content(json{{"ok", true}, {"stored", stored}}.dump(), "application/json");
    });
    _server->Get("/v6/analytics/sessions", [this](const httplib::Request&, httplib::Response& response) {
        ++_requests;
        response.set_content(json{{"sessions", sessions()}}.dump(), "application/json");
    });
    _server->Get("/v6/ping", [this](const httplib::Request&, httplib::Response& response) {
        ++_requests;
        response.set_content(R"({"ok":true})", "application/json");
    });
}

bool ApiServer::Start(const ServerOptions& options) {
    _storeFile = options.storeFile;
    if (options.port == 0) {
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) return false;
    } else {
        if (!_server->bind_to_port("127.0.0.1", options.port)) return false;
        _port = options.port;
    }
    // Binding came first, so a port failure is returned to the caller before any thread exists.
    // The wait below lasts about two seconds at most (400 times 5 ms).
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop that came before the thread began listening would be lost: wait for it (bounded).
    for (int i = 0; i < 400 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

void ApiServer::Stop() {
    // Makes a call before Start, or a second call, do nothing.
    if (!_thread.joinable()) return;
    _server->stop();
    _thread.join();
}

}  // namespace apiserver
