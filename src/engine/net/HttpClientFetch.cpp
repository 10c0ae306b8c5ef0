// The browser's side of HttpClient: requests go through emscripten's fetch (the browser's own
// XMLHttpRequest), whose callbacks arrive between frames and are handed out by the next Poll.
// The browser decides what a page may reach: a request it refuses (an address without
// cross-origin permission, no network) ends with status 0 and an error.
#ifdef __EMSCRIPTEN__

#include "engine/net/HttpClient.h"

#include <cstdlib>
#include <cstring>

#include <emscripten.h>
#include <emscripten/fetch.h>

#include "engine/core/Log.h"

namespace engine {

struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    std::string body;  // kept alive for the browser while it sends
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;  // name, value, ..., nullptr: fetch's form
    Callback done;
};

namespace {

// The host of an http(s) address by the browser's own URL parser; null for anything else.
EM_JS(char*, BrowserUrlHost, (const char* url), {
    try {
        var parsed = new URL(UTF8ToString(url));
        if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return 0;
        var size = lengthBytesUTF8(parsed.hostname) + 1;
        var text = _malloc(size);
        stringToUTF8(parsed.hostname, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});

}  // namespace

HttpClient::HttpClient(Log& log) : _log(&log) {}

HttpClient::~HttpClient() {
    // Closing a fetch in flight aborts it; its callbacks never come.
    for (auto& [fetch, transfer] : _transfers) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(fetch));
}

std::string HttpClient::HostOf(const std::string& url) {
    char* host = BrowserUrlHost(url.c_str());
    std::string out = host ? host : "";
    std::free(host);
    return out;
}

void HttpClient::_Start(HttpRequest request, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->body = std::move(request.body);
    transfer->done = std::move(done);
    for (auto& [name, value] : request.headers) {
        transfer->headerTexts.push_back(name);
        transfer->headerTexts.push_back(value);
    }
    for (const std::string& text : transfer->headerTexts) transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000.0f);
    attr.requestHeaders = transfer->headers.data();
    if (request.method == "POST") {
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    attr.userData = transfer.get();
    // Errors (HTTP statuses outside 200-299 among them) end the same way; the status tells.
    attr.onsuccess = [](emscripten_fetch_t* f) { static_cast<Transfer*>(f->userData)->client->_Ended(f); };
    attr.onerror = attr.onsuccess;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    transfer->fetch = fetch;
    _transfers.emplace(fetch, std::move(transfer));
}

// A fetch ended (answered, refused or timed out): its response waits for the next Poll.
void HttpClient::_Ended(void* handle) {
    auto* fetch = static_cast<emscripten_fetch_t*>(handle);
    auto it = _transfers.find(fetch);
    if (it == _transfers.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    _transfers.erase(it);
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0)
        response.error = std::string("the browser gave no answer (") + fetch->statusText + ")";
    else if (fetch->data)
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    emscripten_fetch_close(fetch);
    _Finish(std::move(transfer), std::move(response));
}

void HttpClient::_Finish(std::unique_ptr<Transfer> transfer, HttpResponse response) {
    _finished.emplace_back(std::move(transfer->done), std::move(response));
}

void HttpClient::Poll() { _RunFinished(); }

// A page cannot wait: what is still in flight is given up at once.
void HttpClient::Drain(double) {
    _RunFinished();
    if (_transfers.empty()) return;
    _log->Warning("HttpClient : Drain : " + std::to_string(_transfers.size()) +
                  " request(s) still in flight at quit are given up");
    std::map<void*, std::unique_ptr<Transfer>> left;
    left.swap(_transfers);
    for (auto& [fetch, transfer] : left) {
        emscripten_fetch_close(static_cast<emscripten_fetch_t*>(fetch));
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        _Finish(std::move(transfer), std::move(cancelled));
    }
    _RunFinished();
}

}  // namespace engine

#endif
