// Where the player hears from: put on the camera object. The most recently enabled live
// listener is the one the audio system uses; with none, the listener stays where it was.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
