// The desktop's side of HttpClient: libcurl's multi interface, moved on by each Poll.
#ifndef __EMSCRIPTEN__

#include "engine/net/HttpClient.h"

#include <chrono>

#include <curl/curl.h>

#include "engine/core/Log.h"

namespace engine {

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;      // kept alive for curl while it sends
    std::string received;
    Callback done;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient::HttpClient(Log& log) : _log(&log) {
    static CurlGlobal global;  // once per process, before the first handle
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [easy, transfer] : _transfers) curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    _transfers.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

std::string HttpClient::HostOf(const std::string& url) {
    std::string host;
    CURLU* parsed = curl_url();
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* name = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &name, 0) == CURLUE_OK) {
            std::string s = scheme;
            if (s == "http" || s == "https") host = name;
        }
        curl_free(scheme);
        curl_free(name);
    }
    curl_url_cleanup(parsed);
    return host;
}

void HttpClient::_Start(HttpRequest request, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    transfer->body = std::move(request.body);
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
    }
    for (const auto& [name, value] : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
    _transfers.emplace(easy, std::move(transfer));
}

void HttpClient::Poll() {
    if (!_transfers.empty()) {
        CURLM* multi = static_cast<CURLM*>(_multi);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = _transfers.find(easy);
            if (it == _transfers.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            _transfers.erase(it);
            HttpResponse response;
            if (result == CURLE_OK) {
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer->received);
            } else {
                response.error = curl_easy_strerror(result);
            }
            _Finish(std::move(transfer), std::move(response));
        }
    }
    _RunFinished();
}

void HttpClient::_Finish(std::unique_ptr<Transfer> transfer, HttpResponse response) {
    _finished.emplace_back(std::move(transfer->done), std::move(response));
}

void HttpClient::Drain(double maxSeconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!_transfers.empty() && std::chrono::steady_clock::now() < until) {
        int numfds = 0;
        curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, 20, &numfds);
        Poll();
    }
    _RunFinished();
    if (_transfers.empty()) return;
    _log->Warning("HttpClient : Drain : " + std::to_string(_transfers.size()) +
                  " request(s) still in flight at quit are given up");
    std::map<void*, std::unique_ptr<Transfer>> left;
    left.swap(_transfers);
    for (auto& [easy, transfer] : left) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        _Finish(std::move(transfer), std::move(cancelled));
    }
    _RunFinished();
}

}  // namespace engine

#endif
