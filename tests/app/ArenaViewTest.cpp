// The bot's foresight: a slide that comes within the margin of a kill zone is unsafe, wherever
// the zone lies, even when the slide starts well clear of every zone.
#include <gtest/gtest.h>

#include "app/ArenaView.h"
#include "combat/Map.h"
#include "spinner/SpinnerPhysic.h"
#include "support/SpinnerWorld.h"

namespace {

class ArenaViewTest : public testing_support::SpinnerWorld {};

TEST_F(ArenaViewTest, ASlideIsUnsafeOnlyWhereItNearsAKillZone) {
    struct Case {
        const char* name;
        float zoneX;      // a zone 1 wide on the x axis (0: none)
        float zoneDepth;  // its length along z
        glm::vec3 from;   // start of the slide
        float velocityX;  // along x, units per second
        bool safe;
    };
    const Case cases[] = {
        {"no zone", 0.0f, 1.0f, {0, 0, 0}, 6.0f, true},
        {"towards a zone near the centre", 2.0f, 1.0f, {0, 0, 0}, 6.0f, false},
        {"away from it", 2.0f, 1.0f, {0, 0, 0}, -6.0f, true},
        {"from far off towards it", 2.0f, 1.0f, {-4, 0, 0}, 8.0f, false},
        {"towards a zone far out", 6.0f, 1.0f, {0, 0, 0}, 9.0f, false},
        {"too slow to reach it", 6.0f, 1.0f, {0, 0, 0}, 1.0f, true},
        // Crossing a long zone near its end, far from its centre.
        {"across the end of a long zone", 2.0f, 10.0f, {0, 0, 4.3f}, 6.0f, false},
        {"past that end", 2.0f, 10.0f, {0, 0, 7.0f}, 6.0f, true},
    };
    Zolva::SlopeManager& surface = MakeFlatArena();
    Zolva::SpinnerPhysic physic;
    for (const Case& c : cases) {
        engine::GameObject& map = Make("Map");
        map.AddComponent<Zolva::Map>();
        if (c.zoneX != 0.0f) MakeKillZone({c.zoneX, 0, 0}, {1, 1, c.zoneDepth}).transform().SetParent(&map.transform());
        app::ArenaView view;
        view.Refresh(map.GetComponent<Zolva::Map>(), &surface);
        EXPECT_EQ(view.PathIsSafe(physic, c.from, {c.velocityX, 0, 0}, 1.0f, 0.5f), c.safe) << c.name;
        engine.scene.DestroyImmediate(map);
    }
}

}  // namespace
