// Procedural meshes: the arena bowl from its profile, flat rings, boxes, cylinders, spheres and
// lathe shapes. Every mesh is centred on its own origin, faces outward (up for the flat ones) and
// is usable as collision data and as a render mesh. Bad arguments give an empty mesh.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// The arena's bowl: flat inside slopeStart, then a cubic rise that reaches slopeHeight at slopeEnd
// and keeps growing beyond it (not clamped). Distances are horizontal, from the arena centre.
struct BowlProfile {
    float slopeStart = 0.0f;    // radius of the flat centre
    float slopeEnd = 10.0f;     // radius at which the profile reaches slopeHeight
    float slopeHeight = 2.5f;   // height at slopeEnd

    float slopeLength() const { return slopeEnd - slopeStart; }
    float HeightAt(float distance) const;
    // d(height)/d(distance): the steepness of the profile at that distance.
    float SlopeAt(float distance) const;
};

namespace MeshBuilder {

// The bowl surface out to outerRadius, facing up: `segments` around, `rings` bands outward, with
// a ring of vertices exactly at slopeStart. Vertices lie on the profile; uvs are a top projection.
Mesh Bowl(const BowlProfile& profile, float outerRadius, int segments = 64, int rings = 24);
// A flat annulus in the xz plane facing up; innerRadius 0 gives a disc.
Mesh Ring(float innerRadius, float outerRadius, int segments);
Mesh Box(const glm::vec3& size);
// Along y, from -height/2 to height/2, with caps.
Mesh Cylinder(float radius, float height, int segments);
// `rings` bands from pole to pole, `segments` around.
Mesh Sphere(float radius, int rings, int segments);
// Revolves profile points (radius, y) around the y axis. The surface faces to the right of the
// walk along the profile: a profile that goes up faces outward. Joints sharper than
// smoothAngleDegrees keep a hard edge; points with radius 0 close the shape at the axis.
Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, float smoothAngleDegrees = 40.0f);

}  // namespace MeshBuilder
}  // namespace engine
