// The sound service's loader: every effect and music clip, loaded once at creation by name.
#pragma once

#include <string_view>

#include "data/AResourcesManager.h"
#include "engine/audio/AudioClip.h"

namespace Zolva {

class SoundResourcesManager : public AResourcesManager {
public:
    ENGINE_COMPONENT(SoundResourcesManager)

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Clips by name; looked up by string_view so that a play builds no string.
    using Clips = std::unordered_map<std::string, engine::Ref<engine::AudioClip>, NameHash, std::equal_to<>>;

    static constexpr const char* PATH_EFFECTS = "Sounds/Effects";
    static constexpr const char* PATH_MUSICS = "Sounds/Musics";

    Clips effects;
    Clips musics;

protected:
    void Awake() override {
        AResourcesManager::Awake();
        auto loadedEffects = LoadDictionary<engine::AudioClip>(PATH_EFFECTS);
        auto loadedMusics = LoadDictionary<engine::AudioClip>(PATH_MUSICS);
        effects = Clips(loadedEffects.begin(), loadedEffects.end());
        musics = Clips(loadedMusics.begin(), loadedMusics.end());
    }
};

}  // namespace Zolva
