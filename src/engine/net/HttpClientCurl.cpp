// The desktop's side of HttpClient: libcurl's multi interface, moved on by each Poll. libcurl is
// opened on the first request rather than at start: it and the libraries it pulls in take about
// 9 ms to load, and most runs (headless, offline) never send a request.
#ifndef __EMSCRIPTEN__

#include "engine/net/HttpClient.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

#include <curl/curl.h>

#include "engine/core/LibrarySymbol.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The libcurl functions the client uses, looked up once in the library opened at first use.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
};

// libcurl, opened and initialised once per process; nullptr when it cannot be loaded.
const Curl* CurlApi() {
    // The static's initialiser runs once, so a failed load is remembered too and not tried again
    // on later requests.
    static const Curl* api = []() -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "[error] HttpClient : libcurl cannot be loaded (%s); every request fails\n", dlerror());
            return nullptr;
        }
        // Static, so the pointer returned below stays valid for the whole process. The library is
        // never closed, as these function pointers lead into it.
        static Curl c;
// The libcurl function `name`, looked up in `lib` into the member of the same name.
#define FIND_CURL(name) FindSymbol(lib, "curl_" #name, c.name)
        // The chain stops at the first function not found, and global_init is called only when
        // every lookup succeeded.
        bool ok = FIND_CURL(global_init) && FIND_CURL(easy_init) && FIND_CURL(easy_setopt) &&
                  FIND_CURL(easy_getinfo) && FIND_CURL(easy_strerror) && FIND_CURL(easy_cleanup) &&
                  FIND_CURL(slist_append) && FIND_CURL(slist_free_all) && FIND_CURL(multi_init) &&
                  FIND_CURL(multi_add_handle) && FIND_CURL(multi_remove_handle) && FIND_CURL(multi_perform) &&
                  FIND_CURL(multi_info_read) && FIND_CURL(multi_poll) && FIND_CURL(multi_cleanup) && FIND_CURL(url) &&
                  FIND_CURL(url_set) && FIND_CURL(url_get) && FIND_CURL(url_cleanup) && FIND_CURL(free);
#undef FIND_CURL
        if (!ok || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &c;
    }();
    return api;
}

}  // namespace

// What one request needs until it ends. curl holds raw pointers into it, so it lives on the heap,
// where moving the unique_ptr leaves its address unchanged. It must leave the multi handle before
// it is destroyed.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;      // kept alive for curl while it sends
    std::string received;
    Callback done;
    ~Transfer() {
        // The easy handle goes first because it still refers to the header list, which curl does
        // not copy.
        if (easy) CurlApi()->easy_cleanup(easy);
        if (headers) CurlApi()->slist_free_all(headers);
    }
};

namespace {

// curl calls this for each piece of the body that arrives. The data has no terminating zero, so
// its length is passed on, and returning any other count would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpClient::HttpClient(Log& log) : _log(&log) {}

// Requests still in flight are dropped without running their callbacks; Drain is the way to have
// them told. Easy handles are detached, then freed, and the multi handle is cleaned up last.
HttpClient::~HttpClient() {
    for (auto& [easy, transfer] : _transfers) CurlApi()->multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    _transfers.clear();
    if (_multi) CurlApi()->multi_cleanup(static_cast<CURLM*>(_multi));
}

// Empty as well when libcurl cannot be loaded: the request then fails as one to no host.
std::string HttpClient::HostOf(const std::string& url) {
    const Curl* curl = CurlApi();
    if (!curl) return "";
    std::string host;
    CURLU* parsed = curl->url();
    // With no flags set curl does not guess a scheme, so an address without one fails to parse and
    // gives an empty host.
    if (curl->url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* name = nullptr;
        if (curl->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl->url_get(parsed, CURLUPART_HOST, &name, 0) == CURLUE_OK) {
            std::string s = scheme;
            if (s == "http" || s == "https") host = name;
        }
        // Both strings were allocated by curl and must go back to its own free. Either may still
        // be null here, which curl_free accepts.
        curl->free(scheme);
        curl->free(name);
    }
    curl->url_cleanup(parsed);
    return host;
}

void HttpClient::_Start(HttpRequest request, Callback done) {
    // Only an address HostOf accepted gets here, so libcurl is loaded.
    const Curl& curl = *CurlApi();
    // Created with the first request and then shared by all of them, so a non-null _multi also
    // means that libcurl is loaded.
    if (!_multi) _multi = curl.multi_init();
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl.easy_init();
    // The body moves to its final place before curl is given a pointer to it below.
    transfer->body = std::move(request.body);
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Seconds become whole milliseconds: 10.0 gives 10000. A result of 0 means no overall limit to
    // curl.
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    if (request.method == "POST") {
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the bytes. The explicit size lets a body
        // containing zero bytes go out whole.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
    }
    for (const auto& [name, value] : request.headers)
        transfer->headers = curl.slist_append(transfer->headers, (name + ": " + value).c_str());
    if (transfer->headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl.multi_add_handle(static_cast<CURLM*>(_multi), easy);
    // Keyed by the easy handle, which is how Poll finds the transfer again when curl reports its
    // end.
    _transfers.emplace(easy, std::move(transfer));
}

void HttpClient::Poll() {
    if (!_transfers.empty()) {
        const Curl& curl = *CurlApi();
        CURLM* multi = static_cast<CURLM*>(_multi);
        int running = 0;
        // Does what can be done now and returns without waiting. Failed transfers are reported
        // through the messages read below, like successful ones.
        curl.multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied before the handle is removed, since removing it invalidates the message.
            CURLcode result = msg->data.result;
            curl.multi_remove_handle(multi, easy);
            auto it = _transfers.find(easy);
            if (it == _transfers.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            _transfers.erase(it);
            HttpResponse response;
            // CURLE_OK means that an answer came, whatever its status: a 404 arrives with status
            // 404 and no error, and ok() is false.
            if (result == CURLE_OK) {
                curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer->received);
            } else {
                response.error = curl.easy_strerror(result);
            }
            // The transfer is destroyed when _Finish is done with it, which frees the easy handle,
            // so nothing may use that handle afterwards.
            _Finish(std::move(transfer), std::move(response));
        }
    }
    // Runs after the loop, so callbacks that send requests cannot change _transfers or the multi
    // handle while messages are being read. It also runs with no transfers, to deliver refusals.
    _RunFinished();
}

// Keeps only the callback and the response; the rest of the transfer is freed on return.
void HttpClient::_Finish(std::unique_ptr<Transfer> transfer, HttpResponse response) {
    _finished.emplace_back(std::move(transfer->done), std::move(response));
}

void HttpClient::Drain(double maxSeconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!_transfers.empty() && std::chrono::steady_clock::now() < until) {
        int numfds = 0;
        // Sleeps until a socket is ready or 20 ms have passed, so the loop neither spins nor
        // overshoots the deadline by much while waiting. Requests sent by callbacks during Poll
        // are waited for too, within the same deadline.
        CurlApi()->multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, 20, &numfds);
        Poll();
    }
    // Delivers refusals when the loop above never ran, as with nothing in flight or a limit of
    // zero.
    _RunFinished();
    if (_transfers.empty()) return;
    _log->Warning("HttpClient : Drain : " + std::to_string(_transfers.size()) +
                  " request(s) still in flight at quit are given up");
    std::map<void*, std::unique_ptr<Transfer>> left;
    // Emptying _transfers first means pending() counts each given-up request once, as finished.
    left.swap(_transfers);
    for (auto& [easy, transfer] : left) {
        // Must come before _Finish, which frees the easy handle.
        CurlApi()->multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        _Finish(std::move(transfer), std::move(cancelled));
    }
    _RunFinished();
}

}  // namespace engine

#endif
