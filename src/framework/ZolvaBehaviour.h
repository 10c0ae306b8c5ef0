// Base of every game component: the static registry of the six services the game reaches
// without scene references, the quitting/destroyed distinction, and small conveniences
// (delayed callbacks, screen ratios, the on-screen keyboard).
#pragma once

#include <functional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/ScreenKeyboard.h"

namespace Zolva {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;

namespace GameUtils {
class ZolvaManager;
}
using GameUtils::ZolvaManager;

class ZolvaBehaviour : public engine::Component {
public:
    ENGINE_COMPONENT(ZolvaBehaviour)

    // The registry (setters overwrite: the last registered instance wins). Refs compare equal to nullptr once their instance is destroyed.
    static engine::Ref<Game> GAME;
    static engine::Ref<DataManager> DATAMANAGER;
    static engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static engine::Ref<ZolvaManager> ZOLVAMANAGER;
    static engine::Ref<Player> PLAYER;
    static engine::Ref<Cam> CAM;

    static const engine::Ref<Game>& game() { return GAME; }
    template <class T = Game>
    static void SetGame(T* value) {
        GAME = engine::Ref<Game>(value);
    }
    static const engine::Ref<DataManager>& dataManager() { return DATAMANAGER; }
    template <class T = DataManager>
    static void SetDataManager(T* value) {
        DATAMANAGER = engine::Ref<DataManager>(value);
    }
    static const engine::Ref<ResourcesManager>& resourcesManager() { return RESOURCESMANAGER; }
    template <class T = ResourcesManager>
    static void SetResourcesManager(T* value) {
        RESOURCESMANAGER = engine::Ref<ResourcesManager>(value);
    }
    static const engine::Ref<ZolvaManager>& zolvaManager() { return ZOLVAMANAGER; }
    // The hub's slot is written by the creation hook only.
    static void SetZolvaManager(ZolvaManager*) {}
    static const engine::Ref<Player>& player() { return PLAYER; }
    template <class T = Player>
    static void SetPlayer(T* value) {
        PLAYER = engine::Ref<Player>(value);
    }
    static const engine::Ref<Cam>& cam() { return CAM; }
    template <class T = Cam>
    static void SetCam(T* value) {
        CAM = engine::Ref<Cam>(value);
    }

    // True when every slot but the hub's holds a live instance.
    static bool IsInit();

    static constexpr float kReferenceWidth = 1248.0f;
    static constexpr float kReferenceHeight = 2688.0f;
    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // Calls `callback` once after `delay` seconds of scaled time (or real time when
    // `unscaleTIme`); never when this component is disabled or destroyed first.
    engine::Sequence& InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme = false);
    engine::Sequence& _InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme = false);

    void OpenKeyboard(std::function<void(const std::string&)> callback, const std::string& text,
                      engine::KeyboardType kind = engine::KeyboardType::Default, bool autocorrection = true,
                      bool multiline = false, bool secure = false, bool alert = false,
                      const std::string& textPlaceholder = "", int characterLimit = 0);

    bool isQuitting = false;
    bool isDestroyingNotQuitting() const { return _isDestroyingNotQuitting; }

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    virtual void OnDestroyNotQuitting();

private:
    void _WaitKeyboardDone();

    engine::Ref<engine::ScreenKeyboard> _keyboard;
    engine::Ref<engine::Sequence> _keyboardWait;
    std::function<void(const std::string&)> _keyboardAction;
    bool _isDestroyingNotQuitting = false;
};

}  // namespace Zolva
