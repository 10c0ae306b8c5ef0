// How a surface looks: main colour (its alpha is the opacity), emission colour and the named
// keywords content and game code switch on. Each mesh renderer owns its own instance, so a tween
// can animate one renderer's colour or alpha without touching another's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Reflector;

class Material : public Object {
public:
    // Property and keyword names content and game code use.
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kEmissionKeyword = "_EMISSION";

    void Reflect(Reflector& r);

    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    // Added to the lit colour while the "_EMISSION" keyword is on.
    const glm::vec4& emissionColor() const { return _emissionColor; }
    void SetEmissionColor(const glm::vec4& c) { _emissionColor = c; }

    // By property name: "_Color" or "_EmissionColor"; other names read zero and write nothing.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& c);
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // The emission colour counts only while its keyword is on.
    bool emissive() const { return IsKeywordEnabled(kEmissionKeyword); }

    // The values of another material (an instance taken from a shared look).
    void CopyFrom(const Material& other);

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::string> _keywords;  // enabled keywords, each once
};

}  // namespace engine
