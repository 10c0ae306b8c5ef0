// Stands in for a window's renderer in tests: it says frames are drawn (and draws nothing), so
// what only matters on screen is worked out as in a window run.
#pragma once

#include <filesystem>

#include "engine/render/Renderer.h"

namespace testing_support {

class DrawingRenderer final : public engine::Renderer {
public:
    bool drawsFrames() const override { return true; }
    void Render(engine::Engine&) override {}
    bool Screenshot(const std::filesystem::path&) override { return false; }
};

}  // namespace testing_support
