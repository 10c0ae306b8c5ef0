/*
 * Registers the listener with the engine's audio system while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/app/Engine.h"

namespace engine {

void AudioListener::OnEnable() { GetEngine().audio.Add(*this); }
void AudioListener::OnDisable() { GetEngine().audio.Remove(*this); }

}  // namespace engine
