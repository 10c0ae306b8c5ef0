// A localised screen text: the text typed into it at authoring time is its key, and the text
// shown is that key's translation in the current language, rewritten on every language change.
#pragma once

#include <string>

#include "services/BaseManager.h"

namespace engine {
class Text;
}

namespace Zolva::GameUtils {

class I18nElement : public BaseManager {
public:
    ENGINE_COMPONENT(I18nElement)

    std::string _key;
    bool usingTMPro = false;  // this platform has one kind of screen text
    engine::Ref<engine::Text> _text;

    // Sets the key (a text set from code) and shows its translation.
    void SetKey(const std::string& key);
    void UpdateText();

protected:
    void Awake() override;
    void OnDestroyNotQuitting() override;
};

}  // namespace Zolva::GameUtils
