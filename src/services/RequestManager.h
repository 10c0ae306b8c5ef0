// Requests to the publisher's games API: addresses built from the base, the API version and a
// path, with the game's and device's query parameters; GET and JSON POST through the engine's
// HTTP client, answered on the main thread. Posts that must not be lost (analytics sessions)
// wait in an outbox kept in the store until the API accepts them, and are sent again later
// when it is down, slow or answers something that is not JSON.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class RequestManager : public BaseManager {
public:
    ENGINE_COMPONENT(RequestManager)

    static constexpr int API_VERSION = 6;
    static constexpr int DEVICE_PLATFORM = 2;
    // The outbox: a JSON array of {"path", "body"} under this key (no prefix, no version).
    static constexpr const char* OUTBOX = "ZOLVA_REQUEST_OUTBOX";

    // An answer: ok with the body parsed as a JSON object, or not ok (down, timed out, an error
    // status or a body that is not a JSON object).
    using Callback = std::function<void(bool ok, const nlohmann::json& body)>;

    std::string productionBase = "https://api.zolva.example/v";
    std::string developmentBase = "http://127.0.0.1:3000/v";
    bool development = false;     // use the development base
    float timeoutSeconds = 10.0f;  // per request
    float retrySeconds = 30.0f;    // real seconds before the outbox is tried again
    int outboxLimit = 20;          // kept posts; the oldest goes past it

    void Reflect(engine::Reflector& r) override;

    // base + API_VERSION + "/" + path + "?" + the query parameters.
    std::string BuildUrl(const std::string& path);
    void Get(const std::string& path, Callback done);
    void PostJson(const std::string& path, const nlohmann::ordered_json& body, Callback done);
    // Keeps the post in the outbox until the API accepts it; sends when nothing else is on the way.
    void PostKept(const std::string& path, const nlohmann::ordered_json& body);
    // Forgets every kept post (the player withdrew consent).
    void DropKept();
    int keptCount();
    bool sending() const { return _sending; }

protected:
    void Start() override;
    void Update() override;

private:
    void _SendNextKept();
    void _Send(const std::string& method, const std::string& path, std::string body, Callback done);
    nlohmann::json _Outbox();
    void _SaveOutbox(const nlohmann::json& outbox);

    bool _sending = false;
    double _retryAt = 0.0;  // unscaled time of the next try of the outbox; 0: none planned
};

// Percent-encoding of a query value (RFC 3986 unreserved characters kept).
std::string UrlEncode(const std::string& text);

}  // namespace Zolva::GameUtils
