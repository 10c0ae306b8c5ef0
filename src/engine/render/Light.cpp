/*
 * Exposes a light's settings to the reflector and packs them, with the object's current forward
 * axis, into a RenderLighting returned by value.
 */
#include "engine/render/Light.h"

#include "engine/scene/Reflector.h"

namespace engine {

void Light::Reflect(Reflector& r) {
    r("color", color);
    r("intensity", intensity);
    r("ambientColor", ambientColor);
}

RenderLighting Light::lighting() const {
    RenderLighting l;
    l.direction = transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.ambientColor = ambientColor;
    return l;
}

}  // namespace engine
