// Shader bodies of the GL renderer (GlApi adds the GL 3.3 or GLES 3 version line). Attribute
// names match the vertex layouts of GlCache and GlSpriteBatch.
#pragma once

namespace engine::gl_shaders {

// Meshes: one directional light, an ambient term, and emission on top.
inline constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
    fragColor = vec4(lit, uColor.a);
}
)";

// Meshes whose normals barely turn across a triangle: the same light, worked out at the corners.
inline constexpr const char* kVertexLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLit;
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vLit = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kVertexLitFragment = R"(
in vec3 vLit;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(vLit, uColor.a); }
)";

// Outlines: the mesh pushed out along its smoothed normals by a width in screen pixels.
inline constexpr const char* kHullVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec3 aSmoothNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vec2 dir = (uViewProjection * vec4(uNormalMatrix * aSmoothNormal, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6) dir /= len;
    clip.xy += dir * (2.0 * uWidth / uViewport) * clip.w;
    gl_Position = clip;
}
)";

inline constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Sprites: particles, shadows and UI quads. Textures are stored top row first, so v is flipped.
inline constexpr const char* kSpriteVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;  // a one-channel texture: white, the channel is the alpha
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = (uAlphaOnly ? vec4(1.0, 1.0, 1.0, texel.r) : texel) * vColor;
}
)";

}  // namespace engine::gl_shaders
