/*
 * Draws one frame from the scene in a fixed series of passes that share GL state. Render clears,
 * then _Collect sorts live components into per-frame lists of DrawItems, and each pass walks its
 * list, taking GPU copies from the cache and queuing quads in the sprite batch. Opaque meshes come
 * first because their depth hides what later passes draw behind them. Passes change blending,
 * depth writes and culling as they go and rely on the state left by the ones before, so moving one
 * means checking what it sets and restores. Create has to succeed before anything is drawn, with
 * the context current.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Opacity of a shadow whose caster touches the ground, before the soft dot's own falloff.
constexpr float kShadowAlpha = 0.35f;
constexpr float kShadowFadeHeight = 3.0f;  // metres above the ground at which a shadow is gone
constexpr long kPurgeEveryFrames = 120;

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of (2,
// 1, 1) gives (0.5, 1, 1). The model must be invertible, so no axis may be scaled to zero.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

// The world-space box around a mesh's bounds placed by `model`.
void WorldBounds(const Bounds& b, const glm::mat4& model, glm::vec3& lo, glm::vec3& hi) {
    // Starting from an inside-out box makes the first corner replace both ends.
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    // The three bits of i choose min or max for x, y and z: i = 5 is max x, min y, max z. All
    // eight are needed because a rotation can make any corner the extreme one.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                         (i & 4) ? b.max.z : b.min.z};
        glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// Whether a mesh's bounds placed by `modelViewProjection` lie wholly outside one side of the view
// (all eight corners beyond the same clip plane): such a mesh draws no pixel.
bool OutsideView(const Bounds& b, const glm::mat4& modelViewProjection) {
    // One counter for each side: left, right, bottom, top, near, far. The test is made before
    // dividing by w, so corners behind the camera are judged correctly too. A box beyond no single
    // side but still out of view returns false, which merely costs a draw.
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        glm::vec4 c = modelViewProjection * glm::vec4((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                                      (i & 4) ? b.max.z : b.min.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// Corners of a square of half-size `h` around `centre`, across the plane with normal `n`.
void SquareCorners(const glm::vec3& centre, const glm::vec3& a, const glm::vec3& b, float h,
                   glm::vec3 out[4]) {
    // The corners run around the square from (-a, -b), the same order in which _DrawUi lists its
    // own, so the uv minimum and maximum fall on opposite corners.
    out[0] = centre - a * h - b * h;
    out[1] = centre + a * h - b * h;
    out[2] = centre + a * h + b * h;
    out[3] = centre - a * h + b * h;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(GlApi::ProcLoader loader, bool gles, Log& log) {
    auto gl = std::make_unique<GlApi>();
    if (!loader || !gl->Load(loader, gles, log)) return nullptr;
    // The constructor is private, so make_unique cannot reach it. If _Init then fails, the
    // destructor deletes the programs built so far.
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(log, std::move(gl)));
    if (!renderer->_Init()) return nullptr;
    return renderer;
}

GlRenderer::GlRenderer(Log& log, std::unique_ptr<GlApi> gl) : _log(&log), _gl(std::move(gl)) {}

GlRenderer::~GlRenderer() {
    // The cache's destructor calls through _gl, so it has to go while _gl still exists. The
    // context must be current here as well.
    _sprites.reset();
    _cache.reset();
    for (Program* p : {&_lit, &_vertexLit, &_hull, &_sprite})
        if (p->id) _gl->DeleteProgram(p->id);
}

bool GlRenderer::_Build(Program& p, const char* label, const char* vs, const char* fs,
                        const char* const* attributes, int count) {
    p.id = _gl->BuildProgram(label, vs, fs, attributes, count, *_log);
    if (!p.id) return false;
    // All programs look up the same full set of names. One that a shader lacks gives -1, and GL
    // ignores a uniform set at -1, so shared code such as _SetLighting needs no checks.
    auto at = [&](const char* name) { return _gl->GetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.viewProjection = at("uViewProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.color = at("uColor");
    p.emission = at("uEmission");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.viewport = at("uViewport");
    p.width = at("uWidth");
    p.matrix = at("uMatrix");
    p.texture = at("uTexture");
    p.alphaOnly = at("uAlphaOnly");
    return true;
}

bool GlRenderer::_Init() {
    namespace s = gl_shaders;
    if (!_Build(_lit, "lit", s::kLitVertex, s::kLitFragment, GlCache::kAttributes,
                GlCache::kAttributeCount) ||
        !_Build(_vertexLit, "vertex lit", s::kVertexLitVertex, s::kVertexLitFragment, GlCache::kAttributes,
                GlCache::kAttributeCount) ||
        !_Build(_hull, "outline", s::kHullVertex, s::kFlatFragment, GlCache::kAttributes,
                GlCache::kAttributeCount) ||
        !_Build(_sprite, "sprite", s::kSpriteVertex, s::kSpriteFragment, GlSpriteBatch::kAttributes,
                GlSpriteBatch::kAttributeCount))
        return false;
    _cache = std::make_unique<GlCache>(*_gl);
    _cache->Init();
    _sprites = std::make_unique<GlSpriteBatch>(*_gl);
    GLint stencilBits = 0;
    // Asks the framebuffer bound now, so the window's must be bound during Create. A size of zero,
    // also kept when the query fails, selects the simple outlines.
    _gl->GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                             GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    _hasStencil = stencilBits > 0;
    // Reading the error clears it, so it is not blamed on a later call.
    _gl->GetError();  // a context without a stencil attachment may report the query as invalid
    const GLubyte* version = _gl->GetString(GL_VERSION);
    _log->Info(std::string("GlRenderer : ") +
               (version ? reinterpret_cast<const char*>(version) : "unknown GL") +
               (_hasStencil ? "" : ", no stencil (simple outlines)"));
    return true;
}

// ---- the frame ---------------------------------------------------------------------------------

void GlRenderer::Render(Engine& engine) {
    _stats = {};
    // Read anew each frame, so a resize takes effect here; the outlines, the UI and ReadPixels use
    // these values.
    _width = engine.platform.screenWidth();
    _height = engine.platform.screenHeight();
    Camera* camera = FindCamera(engine.scene);
    glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    _gl->Viewport(0, 0, _width, _height);
    // Clear obeys the write masks. With depth writes or a colour channel left off by earlier
    // drawing, part of the old frame would remain.
    _gl->DepthMask(GL_TRUE);
    _gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _gl->StencilMask(0xFF);
    _gl->ClearColor(clear.r, clear.g, clear.b, 1.0f);
    _gl->ClearStencil(0);
    _gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera) {
        glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        _Collect(engine, *camera, viewProjection);
        _gl->Enable(GL_DEPTH_TEST);
        _gl->DepthFunc(GL_LEQUAL);
        _gl->Disable(GL_BLEND);
        _DrawMeshes(_opaque, viewProjection);
        _DrawShadows(engine, viewProjection);
        _DrawOutlines(*camera, viewProjection);
        // The shadow and outline passes switch blending off when they finish, so it is turned on
        // again. With depth writes off, transparent surfaces and particles are still hidden by
        // opaque ones but do not hide each other.
        _gl->Enable(GL_BLEND);
        _SetBlend(false);
        _gl->DepthMask(GL_FALSE);
        _DrawMeshes(_transparent, viewProjection);
        _DrawParticles(engine.particles, *camera, viewProjection);
        _gl->DepthMask(GL_TRUE);
    }
    _DrawUi(engine);
    // Purging waits until the drawing is over because the DrawItems point into the cache's map. It
    // runs on frames 120, 240 and so on.
    if (++_frames % kPurgeEveryFrames == 0) _cache->Purge();
}

void GlRenderer::_Collect(Engine& engine, const Camera& camera, const glm::mat4& viewProjection) {
    _opaque.clear();
    _transparent.clear();
    _shadowCasters.clear();
    _outlines.clear();
    // Starts from the defaults, which stay in force when the scene has no live light. Otherwise
    // the first live one in component order wins and later ones are passed over.
    _lighting = RenderLighting();
    bool lightFound = false;
    for (Component* c : engine.scene.OrderedComponents()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            DrawItem item;
            if (!_MakeItem(*r, camera, item)) continue;
            // A caster out of view may still throw its shadow into it.
            if (r->castShadow) _shadowCasters.push_back(item);
            // Culling comes after _MakeItem, so a mesh out of view is still uploaded. What remains
            // is split by alpha: 254/255, about 0.996, already counts as transparent.
            if (OutsideView(r->mesh()->bounds, viewProjection * item.model)) continue;
            (r->material().alpha() < 0.999f ? _transparent : _opaque).push_back(item);
        } else if (auto* o = dynamic_cast<Outline*>(c)) {
            if (o->materialsActive()) _outlines.push_back(o);
        } else if (auto* l = dynamic_cast<Light*>(c); l && !lightFound) {
            _lighting = l->lighting();
            lightFound = true;
        }
    }
    // Farthest first, so nearer transparent surfaces blend over farther ones.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Rejects what would draw nothing: an almost invisible material, a missing mesh or an empty one.
// Since _Collect and _DrawOutlines both go through here, such a renderer gets no shadow or outline
// either.
bool GlRenderer::_MakeItem(MeshRenderer& renderer, const Camera& camera, DrawItem& out) {
    if (renderer.material().alpha() <= 0.001f) return false;
    const std::shared_ptr<const Mesh>& mesh = renderer.mesh();
    if (!mesh || mesh->empty()) return false;
    const Transform& t = renderer.transform();
    out.renderer = &renderer;
    // The pointer stays good while further meshes are added to the cache during the frame.
    out.gpu = &_cache->MeshOf(mesh);
    out.model = t.localToWorldMatrix();
    // Measures along the view direction, not in a straight line: from a camera at the origin
    // facing +z, an object at (3, 0, 10) has depth 10. The transform's position is used, so a mesh
    // far from its own origin sorts by that origin.
    out.depth = glm::dot(t.position() - camera.transform().position(), camera.transform().forward());
    return true;
}

// ---- meshes ------------------------------------------------------------------------------------

void GlRenderer::_SetLighting(const Program& p, const glm::mat4& viewProjection) {
    // Uniforms are stored per program and set on the one in use, so each lighting program needs
    // its own call. The program is left in use afterwards. The light direction must not be zero,
    // or normalising it yields NaN.
    _gl->UseProgram(p.id);
    _gl->UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glm::vec3 light = _lighting.color * _lighting.intensity;
    glm::vec3 direction = glm::normalize(_lighting.direction);
    _gl->Uniform3f(p.lightDirection, direction.x, direction.y, direction.z);
    _gl->Uniform3f(p.lightColor, light.r, light.g, light.b);
    _gl->Uniform3f(p.ambient, _lighting.ambientColor.r, _lighting.ambientColor.g, _lighting.ambientColor.b);
}

void GlRenderer::_DrawMeshes(const std::vector<DrawItem>& items, const glm::mat4& viewProjection) {
    if (items.empty()) return;
    _SetLighting(_vertexLit, viewProjection);
    // _lit is set up last so that it is the program in use when the loop starts, as current
    // claims.
    _SetLighting(_lit, viewProjection);
    const Program* current = &_lit;
    _gl->Enable(GL_CULL_FACE);
    _gl->CullFace(GL_BACK);
    for (const DrawItem& item : items) {
        // Drawn in the order given, whichever program lights it, so equal depths resolve as before.
        const Program& p = item.gpu->vertexLit ? _vertexLit : _lit;
        // Switches only when the program differs from the last one used, so a run of items lit the
        // same way costs no extra calls.
        if (&p != current) {
            _gl->UseProgram(p.id);
            current = &p;
        }
        const Material& m = item.renderer->material();
        glm::vec3 emission = m.emissive() ? glm::vec3(m.emissionColor()) : glm::vec3(0.0f);
        glm::mat3 normal = NormalMatrix(item.model);
        // The view flips z (left-handed world), so front faces wind clockwise on screen; a mirrored
        // object flips them back.
        _gl->FrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
        _gl->UniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        _gl->UniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        _gl->Uniform4f(p.color, m.color().r, m.color().g, m.color().b, m.color().a);
        _gl->Uniform3f(p.emission, emission.r, emission.g, emission.b);
        _gl->BindVertexArray(item.gpu->vao);
        _gl->DrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.meshes;
    }
    // Unbinding keeps a later index buffer binding from being recorded in the last mesh's vertex
    // array.
    _gl->BindVertexArray(0);
    // Undoes the reversed winding a mirrored last item would leave behind.
    _gl->FrontFace(GL_CW);
}

bool GlRenderer::_ProbeGround(Engine& engine, const glm::vec3& from, glm::vec3& point,
                              glm::vec3& normal) const {
    // A probe that is set replaces the physics ray altogether, even when it finds nothing.
    if (groundProbe) return groundProbe(from, point, normal);
    // The ground is the "Terrain" layer; past the fade height a shadow would not show anyway.
    int terrain = LayerMask::NameToLayer(engine.layers, "Terrain");
    RaycastHit hit;
    // A missing "Terrain" layer counts as no hit. On failure point and normal are left alone, so
    // the caller's defaults, flat under the mesh, remain.
    if (terrain < 0 ||
        !engine.physics.Raycast(from, {0.0f, -1.0f, 0.0f}, kShadowFadeHeight, hit, LayerMask::Layer(terrain)))
        return false;
    point = hit.point;
    normal = hit.normal;
    return true;
}

void GlRenderer::_DrawShadows(Engine& engine, const glm::mat4& viewProjection) {
    if (_shadowCasters.empty()) return;
    GlTexture dot = _cache->SoftDot();
    for (const DrawItem& item : _shadowCasters) {
        glm::vec3 lo, hi;
        WorldBounds(item.renderer->mesh()->bounds, item.model, lo, hi);
        // Centred in x and z but at the lowest y, so that fading measures the gap beneath the mesh
        // and not beneath its middle.
        glm::vec3 centre{(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
        // Used as the square's half-size. A box 2 by 1 across gives 1.2, a little beyond its
        // edges, which makes up for the dot fading out at its rim.
        float radius = item.renderer->shadowRadius > 0.0f ? item.renderer->shadowRadius
                                                          : 0.6f * std::max(hi.x - lo.x, hi.z - lo.z);
        glm::vec3 ground = centre, normal{0.0f, 1.0f, 0.0f};
        float fade = 1.0f;
        // The ray starts slightly above the lowest point so a mesh resting on the ground still
        // hits it. A gap of 1.5 gives a fade of 0.5 and an opacity of 0.175; ground above the
        // lowest point would give more than 1 and is clamped.
        if (_ProbeGround(engine, centre + glm::vec3(0.0f, 0.05f, 0.0f), ground, normal))
            fade = std::clamp(1.0f - (centre.y - ground.y) / kShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        normal = glm::normalize(normal);
        // Builds two axes lying in the ground plane. For a normal of (0, 1, 0), a is (1, 0, 0) and
        // b is (0, 0, 1). When the normal is nearly along z, crossing it with z would give almost
        // nothing to normalise, so x is used instead.
        glm::vec3 a = glm::normalize(
            glm::cross(normal, std::abs(normal.z) < 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
        glm::vec3 b = glm::cross(a, normal);
        glm::vec3 corners[4];
        // The small lift, together with the polygon offset below, keeps the shadow from flickering
        // against the ground at the same depth.
        SquareCorners(ground + normal * 0.01f, a, b, radius, corners);
        _sprites->Add(dot, corners, glm::vec2(0.0f), glm::vec2(1.0f),
                      {0.0f, 0.0f, 0.0f, kShadowAlpha * fade});
        ++_stats.shadows;
    }
    _gl->UseProgram(_sprite.id);
    _gl->UniformMatrix4fv(_sprite.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
    _gl->Uniform1i(_sprite.texture, 0);
    _gl->Disable(GL_CULL_FACE);
    _gl->Enable(GL_BLEND);
    _SetBlend(false);
    // Depth is tested but not written, so overlapping shadows do not cut each other out.
    _gl->DepthMask(GL_FALSE);
    _gl->Enable(GL_POLYGON_OFFSET_FILL);
    _gl->PolygonOffset(-1.0f, -1.0f);
    // Flush receives the location of a uniform in _sprite, so that program has to be in use by
    // now.
    _sprites->Flush(_sprite.alphaOnly);
    _gl->Disable(GL_POLYGON_OFFSET_FILL);
    _gl->DepthMask(GL_TRUE);
    _gl->Disable(GL_BLEND);
}

// ---- outlines ----------------------------------------------------------------------------------

void GlRenderer::_DrawOutlines(const Camera& camera, const glm::mat4& viewProjection) {
    if (_outlines.empty()) return;
    _gl->UseProgram(_hull.id);
    // Set once for all outlines; _DrawHull supplies only what differs per mesh and expects _hull
    // to be in use.
    _gl->UniformMatrix4fv(_hull.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    _gl->Uniform2f(_hull.viewport, static_cast<float>(_width), static_cast<float>(_height));
    _gl->Enable(GL_BLEND);
    _SetBlend(false);
    _gl->DepthMask(GL_FALSE);
    int ref = 0;
    for (Outline* outline : _outlines) {
        // Items are made afresh for each outline, since its renderers may be gone, disabled or
        // absent from the opaque and transparent lists.
        _outlineItems.clear();
        for (const Ref<MeshRenderer>& r : outline->renderers()) {
            DrawItem item;
            MeshRenderer* renderer = r.Get();
            if (renderer && renderer->isActiveAndEnabled() && _MakeItem(*renderer, camera, item))
                _outlineItems.push_back(item);
        }
        if (_outlineItems.empty()) continue;
        // Each outline marks its own silhouette with its own stencil value.
        if (_hasStencil && ++ref > 255) {
            _gl->Clear(GL_STENCIL_BUFFER_BIT);
            ref = 1;
        }
        _DrawOutline(*outline, ref);
    }
    // Puts back what _DrawOutline may have changed, since the transparent pass expects depth
    // testing with GL_LEQUAL and no stencil test.
    _gl->Disable(GL_STENCIL_TEST);
    _gl->Enable(GL_DEPTH_TEST);
    _gl->DepthFunc(GL_LEQUAL);
    _gl->DepthMask(GL_TRUE);
    _gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _gl->Disable(GL_BLEND);
    _gl->BindVertexArray(0);
}

void GlRenderer::_DrawOutline(const Outline& outline, int stencilRef) {
    if (!_hasStencil) {
        // Without a stencil buffer: the classic hull, back faces only, hidden behind the object.
        _gl->Enable(GL_DEPTH_TEST);
        _gl->Enable(GL_CULL_FACE);
        // With front faces dropped, the object's own depth hides the hull except where it sticks
        // out around the edge. The outline mode plays no part on this path.
        _gl->CullFace(GL_FRONT);
        for (const DrawItem& item : _outlineItems)
            _DrawHull(item, outline.outlineWidth, outline.outlineColor);
        _gl->CullFace(GL_BACK);
        return;
    }
    _gl->Disable(GL_CULL_FACE);
    _gl->Enable(GL_STENCIL_TEST);
    // Mark the object's own silhouette, then draw the widened hull only outside it.
    _gl->Disable(GL_DEPTH_TEST);
    // Only the stencil is to change in this step. Depth testing is off so that parts hidden behind
    // other objects are marked as well.
    _gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    _gl->StencilFunc(GL_ALWAYS, stencilRef, 0xFF);
    // The third operation applies when depth passes, and a disabled depth test counts as passing,
    // so every covered pixel takes stencilRef.
    _gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // All items are marked before any hull is drawn, so an outline of several renderers surrounds
    // them as one shape, without lines where they overlap.
    for (const DrawItem& item : _outlineItems) _DrawHull(item, 0.0f, glm::vec4(0.0f));
    _gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // From here the marks are only read: a hull pixel is drawn where the stencil holds any other
    // value, and GL_KEEP leaves the marks as they are.
    _gl->StencilFunc(GL_NOTEQUAL, stencilRef, 0xFF);
    _gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (outline.outlineMode == OutlineMode::OutlineAll) {
        _gl->Disable(GL_DEPTH_TEST);
    } else {
        _gl->Enable(GL_DEPTH_TEST);
        // GL_LEQUAL shows the outline where nothing nearer covers it; GL_GREATER shows it only
        // where something does.
        _gl->DepthFunc(outline.outlineMode == OutlineMode::OutlineVisible ? GL_LEQUAL : GL_GREATER);
    }
    for (const DrawItem& item : _outlineItems) {
        _DrawHull(item, outline.outlineWidth, outline.outlineColor);
        ++_stats.outlines;
    }
}

// Used for both the mark, with width 0, and the visible hull. It leaves the mesh's vertex array
// bound; _DrawOutlines unbinds it after the last one.
void GlRenderer::_DrawHull(const DrawItem& item, float width, const glm::vec4& colour) {
    glm::mat3 normal = NormalMatrix(item.model);
    _gl->UniformMatrix4fv(_hull.model, 1, GL_FALSE, glm::value_ptr(item.model));
    _gl->UniformMatrix3fv(_hull.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    _gl->Uniform1f(_hull.width, width);
    _gl->Uniform4f(_hull.color, colour.r, colour.g, colour.b, colour.a);
    _gl->BindVertexArray(item.gpu->vao);
    _gl->DrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

// ---- particles and UI --------------------------------------------------------------------------

void GlRenderer::_DrawParticles(const ParticleStore& particles, const Camera& camera,
                                const glm::mat4& viewProjection) {
    if (particles.size() == 0) return;
    _gl->UseProgram(_sprite.id);
    _gl->UniformMatrix4fv(_sprite.matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
    _gl->Uniform1i(_sprite.texture, 0);
    _gl->Disable(GL_CULL_FACE);
    // Squares spanned by the camera's right and up axes face the viewer however the camera turns.
    glm::vec3 right = camera.transform().right();
    glm::vec3 up = camera.transform().up();
    GlTexture dot = _cache->SoftDot();
    // Covering particles first, then the light-adding ones over them.
    for (bool additive : {false, true}) {
        particles.ForEach([&](const ParticleSystem& system, const Particle& p) {
            if (system.additive != additive) return;
            // The fraction of life spent, so 0.5 seconds out of 2 gives 0.25 for the size and
            // colour lookups. The lifetime must not be zero.
            float life = p.age / p.lifetime;
            glm::vec3 corners[4];
            SquareCorners(p.position, right, up, system.SizeAt(life) * 0.5f, corners);
            _sprites->Add(dot, corners, glm::vec2(0.0f), glm::vec2(1.0f), system.ColorAt(life));
            ++_stats.particles;
        });
        // Blending is global state, so each group has to be flushed under its own mode before the
        // next one is queued. That is why the particles are walked twice.
        _SetBlend(additive);
        _sprites->Flush(_sprite.alphaOnly);
    }
    _SetBlend(false);
}

void GlRenderer::_DrawUi(Engine& engine) {
    const UiDrawList& ui = engine.ui.BuildDrawList();
    if (ui.empty()) return;
    for (const UiQuad& quad : ui.quads()) {
        UiQuad shown;
        // A quad with nothing left after clipping is neither queued nor counted.
        if (!ClipUiQuad(quad, shown)) continue;
        glm::vec3 corners[4] = {{shown.min, 0.0f},
                                {shown.max.x, shown.min.y, 0.0f},
                                {shown.max, 0.0f},
                                {shown.min.x, shown.max.y, 0.0f}};
        // A quad without a texture gets the white pixel, leaving its own colour to fill it. This
        // lookup may upload an image the first time it is shown.
        _sprites->Add(_cache->TextureOf(shown.texture), corners, shown.uvMin, shown.uvMax, shown.colour);
        ++_stats.uiQuads;
    }
    // One unit is one pixel, with the origin at the bottom left: at 800 by 600, the point (400,
    // 300) lands in the middle of the screen.
    glm::mat4 screen =
        glm::ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
    _gl->UseProgram(_sprite.id);
    _gl->UniformMatrix4fv(_sprite.matrix, 1, GL_FALSE, glm::value_ptr(screen));
    _gl->Uniform1i(_sprite.texture, 0);
    // This pass also runs when there is no camera, so it sets all the state it needs. Without the
    // depth test, the scene cannot cover the UI.
    _gl->Disable(GL_DEPTH_TEST);
    _gl->Disable(GL_CULL_FACE);
    _gl->Enable(GL_BLEND);
    _SetBlend(false);
    _sprites->Flush(_sprite.alphaOnly);
    _gl->Disable(GL_BLEND);
}

// Only chooses the factors; callers enable blending themselves. White at alpha 0.5 over 0.2 gives
// 0.6 normally and 0.7 when additive. The alpha channel has its own factors: additive drawing
// leaves it unchanged, and normal drawing over an opaque pixel keeps it at 1.
void GlRenderer::_SetBlend(bool additive) {
    if (additive)
        _gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        _gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// ---- screenshots -------------------------------------------------------------------------------

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    // The size is zero until Render has run; the outputs are then left untouched.
    if (_width <= 0 || _height <= 0) return false;
    width = _width;
    height = _height;
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    _gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    _gl->ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    // In an image 3 rows high, output row 0 comes from GL's row 2, and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row,
                    &rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Fails when no frame exists or when WritePng reports failure. It reads the framebuffer as it
// stands, so the context must be current.
bool GlRenderer::Screenshot(const std::filesystem::path& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPixels(w, h, rgba)) {
        _log->Error("GlRenderer : no frame drawn yet; cannot write " + file.string());
        return false;
    }
    return WritePng(file, w, h, rgba.data(), *_log);
}

}  // namespace engine
