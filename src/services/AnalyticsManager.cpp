#include "services/AnalyticsManager.h"

#include <cmath>

#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void AnalyticsManager::GameData::Reflect(engine::Reflector& r) {
    r("level", level);
    r("score", score);
    r("status", status);
    r("playtime", playtime);
}

void AnalyticsManager::SessionData::Reflect(engine::Reflector& r) {
    r("games", games);
    r("nb_start", nb_start);
    r("nb_win", nb_win);
    r("nb_lose", nb_lose);
}

AnalyticsManager::SessionData& AnalyticsManager::GetSession() {
    return _session;
}

void AnalyticsManager::OnGameStarted(int level) {
    GameData game;
    game.level = level;
    _session.games.push_back(game);
    ++_session.nb_start;
    _gameOpen = true;
    _gameStartTime = GetTime().unscaledTime;
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    if (!_gameOpen || _session.games.empty()) {
        GetLog().Warning("[GameUtils] AnalyticsManager : OnGameFinished : no game was started");
        return;
    }
    _gameOpen = false;
    GameData& game = _session.games.back();
    game.status = win ? "WIN" : "LOSE";
    game.score = score;
    game.playtime = static_cast<int>(std::lround((GetTime().unscaledTime - _gameStartTime) * 1000.0));
    --_session.nb_start;
    ++(win ? _session.nb_win : _session.nb_lose);
}

void AnalyticsManager::SendSdkEvent(const std::string& eventName) {
    if (!IsInit() || !ZOLVAMANAGER->HasAnalyticsConsent()) return;
    GetLog().Info("[Analytics] event " + eventName);
}

}  // namespace Zolva::GameUtils
