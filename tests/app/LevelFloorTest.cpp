// The level floor: a vehicle that falls below it is put back at the reset point (or its start) and the run
// goes on; a two-wheeler stands up there as its restart input makes it.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/play/LevelFloor.h"
#include "game/play/LevelsHandlerScript.h"
#include "game/twowheel/pro_bike5Bike.h"
#include "game/vehicles/VehicleManager.h"

namespace {

// Starts Level1 with the given vehicle and runs it past the objective dialog. The settings are
// stored before the scene loads, so that it starts with them.
struct FloorLevel {
    explicit FloorLevel(int vehicle) {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(runtime);
        runtime.store().setInt("SelectedCar", vehicle);
        runtime.store().setInt("C_Level", 1);
        EXPECT_TRUE(sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json").ok());
        EXPECT_TRUE(runtime.scenes().loadSceneNow("Level1").ok());
        // The level holds its clock behind the objective dialog until OK.
        if (auto* objective = sl::TypeRegistry::global().find("ObjectiveScript"))
            for (const auto& o : runtime.scenes().activeScene()->objects())
                for (const auto& c : o->components())
                    if (sl::TypeRegistry::global().typeOf(*c) == objective)
                        runtime.callMethod(*c, "OKClicked");
        // Half a second of game time, so tests take the vehicle's start position after it has had
        // time to settle.
        frames(30);
    }
    // The reset point is static and outlives this level. The destructor body runs before the
    // runtime member is destroyed, so the reference is dropped while its scene still exists, and
    // the next level does not inherit it.
    ~FloorLevel() { game::LevelsHandlerScript::lastCheckPointPosition.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.frame(1.0f / 60.0f);
    }
    // Dereferences without a check; the test asserts that a vehicle is selected before calling it.
    sl::SceneObject& vehicle() { return *game::VehicleManager::SelectedCar.get(); }
    game::LevelFloor& floor() { return *runtime.scenes().find("LevelFloor")->findComponent<game::LevelFloor>(); }
    sl::Runtime runtime;
};

// Runs the same two falls for a vehicle with a pro_bike5Bike component and for one without; the
// crash checks apply only where it is found.
TEST(LevelFloor, AVehicleBelowTheFloorIsPutBackAndTheRunGoesOn) {
    for (const int vehicle : {5, 1}) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        FloorLevel level(vehicle);
        ASSERT_NE(game::VehicleManager::SelectedCar.get(), nullptr);
        const glm::vec3 start = level.vehicle().transform().position();
        // Read from the scene's component, so the drop heights below follow the level's own value.
        const float floor = level.floor().floorHeight;

        // Off the edge of the world, falling fast.
        sl::LogCapture log;
        auto* body = level.vehicle().findComponent<sl::RigidBody>();
        ASSERT_NE(body, nullptr);
        // At 30 units per second down, a frame covers 0.5, so the 2 units to the floor take about
        // 4 of the 30 frames. The rest show that one reset is enough.
        body->setPosition({500.0f, floor + 2.0f, 500.0f});
        body->setVelocity({0.0f, -30.0f, 0.0f});
        level.frames(30);
        EXPECT_EQ(level.floor().resets, 1);
        EXPECT_TRUE(log.contains("fell below the level floor", "game"));
        const glm::vec3 back = level.vehicle().transform().position();
        // Only x and z are compared, as the height may change while the vehicle settles; it has
        // its own looser check below.
        EXPECT_LT(glm::length(glm::vec2(back.x - start.x, back.z - start.z)), 1.0f) << "back at its start";
        EXPECT_GT(back.y, start.y - 1.0f);
        EXPECT_EQ(level.runtime.scenes().activeSceneName(), "Level1") << "the run goes on";

        // With a reset point, there; a crashed two-wheeler stands up as its restart makes it.
        sl::SceneObject& point = level.runtime.scenes().activeScene()->createObject("ResetPoint");
        point.transform().setPosition({12.0f, 0.0f, 30.0f});
        // A quarter turn about the vertical axis, so the check on the heading shows that the reset
        // takes the point's rotation as well as its position.
        point.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        game::LevelsHandlerScript::lastCheckPointPosition = sl::Ref<sl::Transform>(&point.transform());
        auto* bike = level.vehicle().findComponent<game::pro_bike5Bike>();
        if (bike)
            bike->crashed = true;
        // Already 1 unit below the floor, so no fall is needed and 2 frames are enough for the
        // second reset.
        body->setPosition({0.0f, floor - 1.0f, 0.0f});
        level.frames(2);
        EXPECT_EQ(level.floor().resets, 2);
        const glm::vec3 there = level.vehicle().transform().position();
        EXPECT_NEAR(there.x, 12.0f, 0.3f);
        EXPECT_NEAR(there.z, 30.0f, 0.3f);
        EXPECT_NEAR(level.vehicle().transform().eulerAngles().y, 90.0f, 1.0f);
        if (bike) {
            EXPECT_FALSE(bike->crashed);
        }
        // Two more seconds: an unchanged count and a height above -1 show that the vehicle did not
        // drop through again from the reset point.
        level.frames(120);
        EXPECT_EQ(level.floor().resets, 2) << "it stays on the level";
        EXPECT_GT(level.vehicle().transform().position().y, -1.0f);
    }
}

} // namespace
