#include "engine/net/HttpClient.h"

namespace engine {

// The transport (libcurl on the desktop, the browser's fetch in a page) is in HttpClientCurl.cpp
// and HttpClientFetch.cpp, each with its own Transfer; what every build shares is here.

bool HttpClient::IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

uint64_t HttpClient::Send(HttpRequest request, Callback done) {
    uint64_t id = _nextId++;
    std::string host = HostOf(request.url);
    HttpResponse refused;
    if (host.empty())
        refused.error = "not an http or https address";
    else if (_loopbackOnly && !IsLoopbackHost(host))
        refused.error = "this run keeps to this machine; " + host + " is not reached";
    if (!refused.error.empty()) {
        _finished.emplace_back(std::move(done), std::move(refused));
        return id;
    }
    _Start(std::move(request), std::move(done));
    return id;
}

// Callbacks may send new requests: they run over a list taken out first.
void HttpClient::_RunFinished() {
    if (_finished.empty()) return;
    std::vector<std::pair<Callback, HttpResponse>> ready;
    ready.swap(_finished);
    for (auto& [done, response] : ready)
        if (done) done(response);
}

}  // namespace engine
