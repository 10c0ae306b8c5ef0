// Tells the player, once each per session, when the saved progress could not be read (the old file
// was kept aside and a new game begun) and when progress cannot be saved (the game goes on, with
// its progress kept until it closes). A panel over the top of the screen with an OK button; it
// also goes after a while on its own.
#pragma once

#include <string>
#include <vector>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Zolva {

class SaveNotice : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(SaveNotice)

    engine::Ref<engine::GameObject> panel;  // shown while a notice is up
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> bOk;
    float showSeconds = 12.0f;  // real time a notice stays up without a tap

    void Reflect(engine::Reflector& r) override;

    static std::string UnreadableText(const std::string& keptAs);
    static std::string UnsavedText();

    // The notice on screen now; empty when none.
    const std::string& shownText() const { return _shown; }
    // Every notice shown this session, in order.
    const std::vector<std::string>& told() const { return _told; }

protected:
    void Start() override;
    void Update() override;

private:
    void _Show(std::string text);
    void _Hide();

    bool _toldUnreadable = false;
    bool _toldUnsaved = false;
    float _shownFor = 0.0f;  // seconds of real time
    std::string _shown;
    std::vector<std::string> _told;
};

}  // namespace Zolva
