/*
 * Turns an image into textured quads for the draw list. Draw prepares a base quad with colour,
 * texture and clip, and AppendImageQuads decides how much of the rectangle to cover: all of it, a
 * band from one edge, or a wedge built from strips. Each piece passes through Cut, which trims the
 * texture coordinates along with the rectangle, so a partial fill reveals part of the picture
 * instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflector.h"

namespace engine {

const EnumInfo* EnumNames<Image::Type>::Get() {
    static const EnumInfo info{"Image.Type", {{"Simple", 0}, {"Filled", 3}}};
    return &info;
}

const EnumInfo* EnumNames<Image::FillMethod>::Get() {
    static const EnumInfo info{"Image.FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}}};
    return &info;
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("sprite", sprite);
    r("imageType", imageType);
    r("fillMethod", fillMethod);
    r("fillOrigin", fillOrigin);
    r("fillClockwise", fillClockwise);
    r("fillAmount", fillAmount);
}

void Image::Draw(const UiNode& node, UiDrawList& out) {
    UiQuad base;
    base.colour = DrawColor(node);
    base.texture = sprite.Get();
    base.clipMin = node.clip.min;
    base.clipMax = node.clip.max;
    AppendImageQuads(*this, node.screenRect, base, out);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// `base` cut to the part `part` of `whole`, texture coordinates following.
UiQuad Cut(const UiQuad& base, const UiRect& whole, const UiRect& part) {
    UiQuad q = base;
    // Keeps the divisions below finite when `whole` has no width or height.
    glm::vec2 size = glm::max(whole.size(), glm::vec2(1e-6f));
    q.min = part.min;
    q.max = part.max;
    // A whole from x 100 to 300 cut to 150..200 takes 0.25 to 0.5 of the base's horizontal texture
    // range.
    q.uvMin = base.uvMin + (base.uvMax - base.uvMin) * (part.min - whole.min) / size;
    q.uvMax = base.uvMin + (base.uvMax - base.uvMin) * (part.max - whole.min) / size;
    return q;
}

// Direction a radial fill starts from, radians counter-clockwise from +x.
float RadialStart(int origin) {
    switch (origin) {
        case Image::kRadialRight:
            return 0.0f;
        case Image::kRadialTop:
            return kPi * 0.5f;
        case Image::kRadialLeft:
            return kPi;
        default:
            return -kPi * 0.5f;
    }
}

// Measures how far `d` lies from the start edge in the fill's direction and compares that with the
// sweep. Clockwise from the top (π/2), a point straight to the right (angle 0) is π/2 along, so it
// is covered once the fill reaches a quarter.
bool InWedge(glm::vec2 d, float start, float sweep, bool clockwise) {
    float a = std::atan2(d.y, d.x);
    float rel = std::fmod(clockwise ? start - a : a - start, 2.0f * kPi);
    // fmod keeps the sign of its first argument, so a negative angle needs one turn added to land
    // in 0..2π.
    if (rel < 0.0f) rel += 2.0f * kPi;
    return rel <= sweep;
}

// A pie wedge as horizontal strips: each strip is cut where the wedge's two edges cross its middle
// line, and the pieces whose middle lies in the wedge are kept. Strips are about 2 pixels high.
void AppendRadial(const Image& image, const UiRect& screen, float fill, const UiQuad& base, UiDrawList& out) {
    float start = RadialStart(image.fillOrigin);
    float sweep = fill * 2.0f * kPi;
    float end = image.fillClockwise ? start - sweep : start + sweep;
    glm::vec2 c = screen.center();
    // The cap of 96 makes strips higher on tall elements: 300 pixels give 96 strips of 3.125
    // pixels.
    int rows = std::clamp(static_cast<int>(std::ceil(screen.height() / 2.0f)), 1, 96);
    float rowHeight = screen.height() / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row) {
        float y0 = screen.min.y + rowHeight * static_cast<float>(row);
        float dy = y0 + rowHeight * 0.5f - c.y;
        float cuts[2];
        int k = 0;
        for (float edge : {start, end}) {
            float s = std::sin(edge);
            // An edge is a ray from the centre, and dy / s is the distance along it to the middle
            // line; zero or less means the ray points away from this strip. A nearly horizontal
            // edge is skipped because s would be close to zero.
            if (std::abs(s) < 1e-6f || dy / s <= 0.0f) continue;
            float x = c.x + dy / s * std::cos(edge);
            if (x > screen.min.x && x < screen.max.x) cuts[k++] = x;
        }
        // The pieces are taken from left to right, and cuts in the wrong order would give one of
        // them a negative width.
        if (k == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
        float xs[4];
        int n = 0;
        xs[n++] = screen.min.x;
        for (int j = 0; j < k; ++j) xs[n++] = cuts[j];
        xs[n++] = screen.max.x;
        for (int i = 0; i + 1 < n; ++i) {
            if (xs[i + 1] - xs[i] <= 0.0f) continue;
            // No edge crosses the middle line inside a piece, so one test at its middle decides
            // for all of it.
            glm::vec2 middle{(xs[i] + xs[i + 1]) * 0.5f - c.x, dy};
            if (!InWedge(middle, start, sweep, image.fillClockwise)) continue;
            out.Add(Cut(base, screen, {{xs[i], y0}, {xs[i + 1], y0 + rowHeight}}));
        }
    }
}

}  // namespace

void AppendImageQuads(const Image& image, const UiRect& screen, const UiQuad& base, UiDrawList& out) {
    float fill = image.imageType == Image::Type::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f || screen.width() <= 0.0f || screen.height() <= 0.0f) return;
    UiRect part = screen;
    // A full image skips the cutting, so it is a single quad whatever its fill method.
    if (fill < 1.0f) {
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                if (image.fillOrigin == Image::kOriginRight)
                    part.min.x = screen.max.x - screen.width() * fill;
                else
                    part.max.x = screen.min.x + screen.width() * fill;
                break;
            case Image::FillMethod::Vertical:
                if (image.fillOrigin == Image::kOriginTop)
                    part.min.y = screen.max.y - screen.height() * fill;
                else
                    part.max.y = screen.min.y + screen.height() * fill;
                break;
            case Image::FillMethod::Radial360:
                // The strips are already in `out`; going on would add the whole rectangle over
                // them.
                AppendRadial(image, screen, fill, base, out);
                return;
        }
    }
    out.Add(Cut(base, screen, part));
}

}  // namespace engine
