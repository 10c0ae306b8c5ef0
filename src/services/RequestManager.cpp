/*
 * Builds API addresses, sends requests and reduces each answer to ok with a JSON object, or not
 * ok. Kept posts take a longer path: PostKept stores them in the prefs, and _SendNextKept sends
 * the oldest, removes it on success and goes on to the next. A failure sets _retryAt, which Update
 * watches. _sending ensures that one kept post at most is under way, while Get and PostJson bypass
 * the outbox entirely.
 */
#include "services/RequestManager.h"

#include "engine/net/HttpClient.h"
#include "services/ABTestingManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

using nlohmann::json;

// Works byte by byte, so a UTF-8 character of several bytes becomes several escapes. A space is
// 32: 32 >> 4 is 2 and 32 & 15 is 0, giving "%20".
std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: a negative char would be invalid for isalnum and would index before the
    // start of hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

void RequestManager::Reflect(engine::Reflector& r) {
    r("productionBase", productionBase);
    r("developmentBase", developmentBase);
    r("development", development);
    r("timeoutSeconds", timeoutSeconds);
    r("retrySeconds", retrySeconds);
    r("outboxLimit", outboxLimit);
}

// The base ends in "v", so version 6 and the path "games" give "v6/games?game_key=...". The path
// is inserted unencoded and must not carry its own "?". Values that cannot be had stay empty, but
// their parameters are still sent.
std::string RequestManager::BuildUrl(const std::string& path) {
    engine::Engine& e = GetEngine();
    std::string sample, gameKey, advertisingId;
    if (IsInit()) {
        gameKey = ZOLVAMANAGER->config().gameZolvaId;
        if (ZOLVAMANAGER->abTestingManager) sample = ZOLVAMANAGER->abTestingManager->GetPlayerSample();
        if (ZOLVAMANAGER->dataManager) advertisingId = ZOLVAMANAGER->dataManager->GetAdvertisingId();
    }
    std::string url = (development ? developmentBase : productionBase) + std::to_string(API_VERSION) + "/" + path;
    url += "?game_key=" + UrlEncode(gameKey);
    url += "&game_version=" + UrlEncode(e.platform.appVersion());
    url += "&game_ab_testing=" + UrlEncode(sample);
    url += "&device_platform=" + std::to_string(DEVICE_PLATFORM);
    url += "&device_key=" + UrlEncode(e.platform.DeviceUniqueIdentifier(e.prefs()));
    url += "&device_advertising_id=" + UrlEncode(advertisingId);
    return url;
}

void RequestManager::Get(const std::string& path, Callback done) {
    _Send("GET", path, "", std::move(done));
}

void RequestManager::PostJson(const std::string& path, const nlohmann::ordered_json& body, Callback done) {
    _Send("POST", path, body.dump(), std::move(done));
}

void RequestManager::_Send(const std::string& method, const std::string& path, std::string body, Callback done) {
    engine::HttpRequest request;
    request.method = method;
    request.url = BuildUrl(path);
    request.body = std::move(body);
    if (method == "POST") request.headers.emplace_back("Content-Type", "application/json");
    request.timeoutSeconds = timeoutSeconds;
    bool logRequests = IsInit() && ZOLVAMANAGER->config().HasLog(ZolvaConfig::GURequests);
    if (logRequests) GetLog().Info("[Requests] " + method + " " + path);
    // The callback holds the log and a copy of the path rather than this, so handling a late
    // answer does not depend on the manager still existing.
    engine::Log* log = &GetLog();
    GetEngine().http.Send(std::move(request), [done, path, log](const engine::HttpResponse& response) {
        if (!response.error.empty()) {
            // Down, slow or out of reach: an everyday state of a phone, not a fault.
            log->Info("[Requests] " + path + " not answered: " + response.error);
            if (done) done(false, json());
            return;
        }
        if (!response.ok()) {
            log->Warning("[Requests] " + path + " refused with status " + std::to_string(response.status));
            if (done) done(false, json());
            return;
        }
        // With exceptions turned off, malformed text comes back as a discarded value, which the
        // next check catches.
        json parsed = json::parse(response.body, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            log->Warning("[Requests] " + path + " answered something that is not a JSON object; dropped");
            if (done) done(false, json());
            return;
        }
        if (done) done(true, parsed);
    });
}

// ---- outbox --------------------------------------------------------------------------------

json RequestManager::_Outbox() {
    // A missing key reads as an empty array, which is why _SaveOutbox can delete the key when
    // nothing is left.
    std::string text = GetEngine().prefs().GetString(OUTBOX, "[]");
    json outbox = json::parse(text, nullptr, false);
    if (outbox.is_discarded() || !outbox.is_array()) {
        GetLog().Error(std::string("[Requests] RequestManager : the outbox under ") + OUTBOX +
                       " is damaged; it is emptied");
        return json::array();
    }
    return outbox;
}

void RequestManager::_SaveOutbox(const json& outbox) {
    if (outbox.empty())
        GetEngine().prefs().DeleteKey(OUTBOX);
    else
        GetEngine().prefs().SetString(OUTBOX, outbox.dump());
}

int RequestManager::keptCount() {
    return static_cast<int>(_Outbox().size());
}

void RequestManager::PostKept(const std::string& path, const nlohmann::ordered_json& body) {
    json outbox = _Outbox();
    // The body is stored as its final text: it is sent unchanged after a restart, and
    // _SendNextKept compares it to recognise the post.
    outbox.push_back({{"path", path}, {"body", body.dump()}});
    // A limit of zero or less still keeps the newest post. With 20, the 21st post pushes out the
    // first.
    while (static_cast<int>(outbox.size()) > std::max(outboxLimit, 1)) {
        GetLog().Warning("[Requests] RequestManager : outbox full, the oldest post to " +
                         outbox.front().value("path", std::string()) + " is dropped");
        outbox.erase(outbox.begin());
    }
    _SaveOutbox(outbox);
    // While a post is under way, the new one waits for its turn in the chain. During a retry delay
    // it triggers an attempt at once, starting with the oldest.
    if (!_sending) _SendNextKept();
}

// A post already under way is not cancelled; when it is answered, the body comparison in
// _SendNextKept keeps it from removing a newer one.
void RequestManager::DropKept() {
    _SaveOutbox(json::array());
    _retryAt = 0.0;
}

// Picks up posts left in the store by an earlier run.
void RequestManager::Start() {
    _SendNextKept();
}

void RequestManager::Update() {
    if (_retryAt > 0.0 && !_sending && GetTime().unscaledTime >= _retryAt) _SendNextKept();
}

// One kept post at a time, oldest first; only what the player's consent allows.
void RequestManager::_SendNextKept() {
    // Cleared before the checks, so without consent no retry stays planned; the posts remain
    // stored until PostKept or Start tries again.
    _retryAt = 0.0;
    if (!IsInit() || !ZOLVAMANAGER->HasAnalyticsConsent()) return;
    json outbox = _Outbox();
    if (outbox.empty()) return;
    const json& first = outbox.front();
    std::string path = first.value("path", std::string());
    std::string body = first.value("body", std::string());
    _sending = true;
    // The component may be gone when the answer arrives, so the callback tests this reference
    // before touching any member.
    engine::Ref<RequestManager> self(this);
    _Send("POST", path, body, [self, body](bool ok, const json&) {
        if (!self) return;
        RequestManager& me = *self;
        me._sending = false;
        if (!ok) {
            // The post stays at the front. A failure at 100 with retrySeconds 30 is tried again
            // from 130.
            me._retryAt = me.GetTime().unscaledTime + me.retrySeconds;
            return;
        }
        // Read afresh, because posts may have been added, trimmed or dropped during the request.
        // The front is erased only if its body still matches the one sent.
        json current = me._Outbox();
        if (!current.empty() && current.front().value("body", std::string()) == body) current.erase(current.begin());
        me._SaveOutbox(current);
        me._SendNextKept();
    });
}

}  // namespace Zolva::GameUtils
