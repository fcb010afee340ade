// The scenery behaviours on game time: scrolling water, the turntables and the spinner, and a pause.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/render/MeshDrawer.h"
#include "game/scenery/FlowingWaterScript.h"
#include "game/scenery/RotationScripts.h"

namespace {

// Four scripted objects run for two seconds, then for one more with timeScale at zero. The first
// stretch pins each rate: the turntable gains 8 degrees about y, the wheel 20 about y and the
// spinner 80 about z. The second compares water, turntable and spinner with those results, so
// motion driven by real time would show up there.
TEST(Scenery, WaterScrollsAndTurntablesTurnOnGameTimeOnly) {
    sltest::Level l(1,
                    R"({"name": "Water", "components": [{"type": "MeshDrawer", "fields": {"mesh": "plane"}},
                             {"type": "FlowingWaterScript"}]},
                          {"name": "Turntable", "rotation": [10, 30, 5], "components": [{"type": "VehicleRotationScript"}]},
                          {"name": "Wheel", "components": [{"type": "WheelRotationScript"}]},
                          {"name": "Spinner", "components": [{"type": "VehicleRotationScript1"}]})",
                    "\"LevelTime\": 60");
    ASSERT_TRUE(l.ok);
    l.seconds(2.0f);
    // The offset is copied by value, so it still holds the pre-pause position when the exact
    // comparison after the pause reads the live material again.
    const glm::vec2 offset = l.find("Water")->findComponent<sl::MeshDrawer>()->material.textureOffset;
    EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
    EXPECT_NEAR(offset.y, 1.0f, 0.02f); // 0.5 texture units per second
    const glm::vec3 table = l.find("Turntable")->transform().localEulerAngles();
    EXPECT_NEAR(table.x, 0.0f, 1e-3f); // pitch and roll cleared
    // The remainder makes a whole turn count as zero, so z may be stored as 0 or 360.
    EXPECT_NEAR(std::fmod(table.z, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(table.y, 30.0f + 8.0f, 0.1f);
    EXPECT_NEAR(l.find("Wheel")->transform().localEulerAngles().y, 20.0f, 0.1f);
    EXPECT_NEAR(l.find("Spinner")->transform().localEulerAngles().z, 80.0f, 0.5f);

    l.rt().time().timeScale = 0.0f;
    l.seconds(1.0f);
    EXPECT_EQ(l.find("Water")->findComponent<sl::MeshDrawer>()->material.textureOffset, offset);
    EXPECT_NEAR(l.find("Turntable")->transform().localEulerAngles().y, 38.0f, 0.1f);
    EXPECT_NEAR(l.find("Spinner")->transform().localEulerAngles().z, 80.0f, 0.5f);
}

} // namespace
