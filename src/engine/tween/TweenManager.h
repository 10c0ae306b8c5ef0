// Placeholder until the tween manager lands: advances nothing.
#pragma once

namespace engine {

class Engine;
struct Time;

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : _engine(&engine) {}
    void Advance(const Time&) {}

private:
    Engine* _engine;
};

}  // namespace engine
