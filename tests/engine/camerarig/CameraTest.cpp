// Screen and world conversions of the real camera: pixels with the origin bottom-left, the
// reference screen size headless, rays through pixels and back.
#include <gtest/gtest.h>

#include "engine/camerarig/CameraRigFixture.h"

namespace camerarig_test {
namespace {

class CameraTest : public CameraRigFixture {
protected:
    CameraTest() {
        shown().SetPositionAndRotation({1, 2, -3}, engine::EulerToQuat({10, 30, 0}));
        camera.fieldOfView = 50.0f;
    }
    glm::vec2 size() const { return camera.ScreenSize(); }
};

TEST_F(CameraTest, HeadlessScreenIsTheReferencePortrait) {
    EXPECT_EQ(size(), glm::vec2(1248, 2688));
}

TEST_F(CameraTest, PointOnAPixelsRayMapsBackToThatPixel) {
    const glm::vec2 pixels[] = {{0, 0}, {1248, 2688}, {624, 1344}, {100, 2000}, {1200, 30}};
    for (glm::vec2 p : pixels) {
        for (float distance : {1.0f, 25.0f}) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << " at " << distance);
            engine::Ray ray = camera.ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_VEC_NEAR(ray.origin, shown().position(), 1e-6f);
            glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
            // z is the depth along the view: the distance times the ray's slant.
            EXPECT_NEAR(back.z, distance * glm::dot(ray.direction, shown().forward()), 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenCentreRayIsTheForward) {
    EXPECT_VEC_NEAR(camera.ScreenPointToRay(size() * 0.5f).direction, shown().forward(), 1e-5f);
}

TEST_F(CameraTest, ScreenSidesMatchTheCameraAxes) {
    struct Case {
        const char* what;
        glm::vec3 local;   // in the camera's own axes: x right, y up, z ahead
        int xSide, ySide;  // -1 below half, 0 at half, +1 above half
        bool behind;
    };
    const Case cases[] = {
        {"right", {2, 0, 10}, 1, 0, false},  {"left", {-2, 0, 10}, -1, 0, false},
        {"above", {0, 2, 10}, 0, 1, false},  {"below", {0, -2, 10}, 0, -1, false},
        {"behind", {0, 0, -10}, 0, 0, true},
    };
    glm::vec2 half = size() * 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec3 s = camera.WorldToScreenPoint(shown().TransformPoint(c.local));
        auto side = [](float v, float h) { return std::abs(v - h) < 0.5f ? 0 : (v > h ? 1 : -1); };
        EXPECT_EQ(side(s.x, half.x), c.xSide);
        EXPECT_EQ(side(s.y, half.y), c.ySide);
        EXPECT_EQ(s.z < 0.0f, c.behind);
    }
}

}  // namespace
}  // namespace camerarig_test
