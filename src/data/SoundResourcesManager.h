// The sound service's loader: every effect and music clip, loaded once at creation by name.
#pragma once

#include "data/AResourcesManager.h"
#include "engine/audio/AudioClip.h"

namespace Zolva {

class SoundResourcesManager : public AResourcesManager {
public:
    ENGINE_COMPONENT(SoundResourcesManager)

    std::unordered_map<std::string, engine::Ref<engine::AudioClip>> effects;
    std::unordered_map<std::string, engine::Ref<engine::AudioClip>> musics;

protected:
    void Awake() override {
        AResourcesManager::Awake();
        effects = LoadDictionary<engine::AudioClip>("Sounds/Effects");
        musics = LoadDictionary<engine::AudioClip>("Sounds/Musics");
    }
};

}  // namespace Zolva
