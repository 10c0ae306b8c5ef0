/*
 * Decides whether a request may go out and delivers finished responses, leaving the transfer
 * itself to the transport. Send either hands the request to _Start or records a refusal in
 * _finished, the same list the transport fills when a transfer ends. _RunFinished empties that
 * list, so refusals and real answers reach their callbacks the same way.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

// The transport (libcurl on the desktop, the browser's fetch in a page) is in HttpClientCurl.cpp
// and HttpClientFetch.cpp, each with its own Transfer; what every build shares is here.

bool HttpClient::IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

std::string HttpClient::OtherMachineNamed(const std::string& url) {
    std::string_view rest(url);
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return "";
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty() || !std::isalpha(static_cast<unsigned char>(host.front()))) return "";
    auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; };
    if (!std::all_of(host.begin(), host.end(), nameChar)) return "";
    // For "server:8080" this is ":8080". In "user:pw@server" the text before the colon is no host;
    // the rest is not all digits, so the result is empty. A lone colon is turned down as well.
    std::string_view port = authority.substr(host.size());
    if (!port.empty() && (port.size() < 2 || !std::all_of(port.begin() + 1, port.end(), [](char c) {
                              return std::isdigit(static_cast<unsigned char>(c));
                          })))
        return "";
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("localhost") != std::string::npos) return "";
    return std::string(host);
}

uint64_t HttpClient::Send(HttpRequest request, Callback done) {
    uint64_t id = _nextId++;
    std::string host = _loopbackOnly ? OtherMachineNamed(request.url) : "";
    // A name found above skips HostOf and so the loading of the transport; it is then refused
    // below as not loopback.
    if (host.empty()) host = HostOf(request.url);
    HttpResponse refused;
    if (host.empty())
        refused.error = "not an http or https address";
    else if (_loopbackOnly && !IsLoopbackHost(host))
        refused.error = "this run keeps to this machine; " + host + " is not reached";
    if (!refused.error.empty()) {
        // Queued rather than called here, so the callback never runs inside Send. A refused
        // request still uses up an id.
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
    // A callback whose new request is refused appends to the emptied _finished, not to the list
    // being walked; that refusal waits for the next call.
    ready.swap(_finished);
    for (auto& [done, response] : ready)
        if (done) done(response);
}

}  // namespace engine
