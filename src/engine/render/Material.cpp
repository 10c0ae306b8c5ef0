/*
 * Stores two colours and a list of enabled keywords, reached by name through plain string
 * comparison. The keyword list works as a small set: EnableKeyword asks IsKeywordEnabled before
 * appending, and Reflect hands the same list to the reflector.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/scene/Reflector.h"

namespace engine {

void Material::Reflect(Reflector& r) {
    r("color", _color);
    r("emissionColor", _emissionColor);
    r("keywords", _keywords);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == kColor) return _color;
    if (property == kEmissionColor) return _emissionColor;
    return glm::vec4(0.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& c) {
    if (property == kColor) _color = c;
    if (property == kEmissionColor) _emissionColor = c;
}

bool Material::HasProperty(std::string_view property) const {
    return property == kColor || property == kEmissionColor;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) _keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every equal entry, not just the first; a keyword that is not in the list changes
    // nothing.
    std::erase_if(_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

// Copies the look only; whatever the Object base holds stays this instance's own.
void Material::CopyFrom(const Material& other) {
    _color = other._color;
    _emissionColor = other._emissionColor;
    _keywords = other._keywords;
}

}  // namespace engine
