// HTTP requests without blocking a frame: libcurl's multi interface (the browser's fetch in the
// browser build), advanced once per frame by Poll, with each request's callback run on the main
// thread when it ends (answered, failed or timed out). Only http and https are spoken. A client
// kept to this machine (tests, headless runs) fails requests to any other host at once, without
// touching the network.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Log;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 10.0f;
};

struct HttpResponse {
    long status = 0;    // 0 when no answer came
    std::string body;
    std::string error;  // why no answer came; empty when one did
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Log& log);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `done` runs from a later Poll (never from inside Send). Returns its id.
    uint64_t Send(HttpRequest request, Callback done);
    // Frame phase: moves every transfer on as far as it can without waiting, then runs the
    // callbacks of those that ended.
    void Poll();
    // Waits up to `maxSeconds` for the requests in flight (at quit), then gives up the rest,
    // whose callbacks get the error "cancelled".
    void Drain(double maxSeconds);
    int pending() const { return static_cast<int>(_transfers.size() + _finished.size()); }

    // Kept to loopback (127.0.0.0/8, localhost, [::1]): other hosts fail at once.
    void SetLoopbackOnly(bool loopbackOnly) { _loopbackOnly = loopbackOnly; }
    bool loopbackOnly() const { return _loopbackOnly; }
    // The host of an http(s) address, or empty when it is not one.
    static std::string HostOf(const std::string& url);
    static bool IsLoopbackHost(const std::string& host);
    // The host of an http(s) address that can only name another machine, read without the
    // transport: a name of letters, digits, dots and dashes that starts with a letter and is not
    // localhost, with at most a port after it. Empty for any other address, which is left to
    // HostOf (loading libcurl takes about 9 ms; a run kept to this machine refuses these at once).
    static std::string OtherMachineNamed(const std::string& url);

private:
    struct Transfer;
    // The transport's part of Send, after the address passed the checks.
    void _Start(HttpRequest request, Callback done);
    // Browser: a fetch ended; its response waits for the next Poll.
    void _Ended(void* fetch);
    void _Finish(std::unique_ptr<Transfer> transfer, HttpResponse response);
    void _RunFinished();

    Log* _log;
    void* _multi = nullptr;  // CURLM* (desktop)
    uint64_t _nextId = 1;
    bool _loopbackOnly = false;
    std::map<void*, std::unique_ptr<Transfer>> _transfers;  // by CURL* handle, or the browser's fetch
    std::vector<std::pair<Callback, HttpResponse>> _finished;  // waiting for the next Poll
};

}  // namespace engine
