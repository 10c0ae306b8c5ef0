// Input scripts come from testers and replays.
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "fuzz/targets/FuzzEngine.h"
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

int InputScript(const uint8_t* data, size_t size) {
    static engine::Log* log = [] {
        auto* l = new engine::Log();
        l->SetStderrEnabled(false);
        return l;
    }();
    engine::ScriptedInput input(*log);
    // Every other element is found, the rest are not.
    input.SetClickResolver([](const std::string& path) -> std::optional<glm::vec2> {
        if (path.size() % 2) return std::nullopt;
        return glm::vec2(static_cast<float>(path.size()), 10.0f);
    });
    if (!input.LoadScript(Text(data, size), "fuzz")) return 0;
    // Plays a minute's worth of one-second frames at most: long waits only wait.
    engine::Time time;
    std::vector<engine::PointerEvent> events;
    for (int frame = 0; frame < 60 && !input.IsIdle(); ++frame) {
        time.unscaledTime += 1.0;
        time.time += 1.0;
        events.clear();
        input.Poll(time, events);
    }
    return 0;
}

}  // namespace fuzz
