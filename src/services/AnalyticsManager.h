// The analytics session of the current run as far as the game's levels fill it: one record per
// started game, with its result and play time, and the session's start/win/lose counts. Events
// for the analytics service are sent only with the player's analytics consent.
#pragma once

#include <string>
#include <vector>

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class AnalyticsManager : public BaseManager {
public:
    ENGINE_COMPONENT(AnalyticsManager)

    struct GameData {
        int level = 0;
        float score = 0.0f;
        std::string status;  // "WIN" or "LOSE" once finished, empty while open
        int playtime = 0;    // milliseconds from start to finish
        void Reflect(engine::Reflector& r);
    };

    struct SessionData {
        std::vector<GameData> games;
        int nb_start = 0;  // games started and not finished
        int nb_win = 0;
        int nb_lose = 0;
        void Reflect(engine::Reflector& r);
    };

    // A new open game record; the start count grows by 1.
    void OnGameStarted(int level);
    // Completes the open record; the start count shrinks and the win or lose count grows.
    void OnGameFinished(bool win, float score);
    // Created on first use.
    SessionData& GetSession();

    // An event for the analytics service (none is wired on this platform: it is logged).
    void SendSdkEvent(const std::string& eventName);

private:
    SessionData _session;
    bool _gameOpen = false;
    double _gameStartTime = 0.0;  // real seconds of the open game's start
};

}  // namespace Zolva::GameUtils
