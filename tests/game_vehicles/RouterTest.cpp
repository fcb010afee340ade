// Both routing tables for vehicle numbers 0 to 11, vehicle activation, and the control-set methods.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/car/VehicleStandardInput.h"
#include "game/twowheel/MotorBikeControl.h"
#include "game/twowheel/controlHub.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/inputHandlerScript.h"

namespace {

// Loads a small level once per vehicle number and checks what the router component made of it:
// which control set is shown, which input component is enabled and which vehicle is active. This
// function builds the scene for either router, adding the vehicle list only for VehicleManager.
// Control sets and input components all start on and vehicles all start off, so whatever a router
// leaves alone can be told apart. The number has to be in the settings store before loading,
// because the tests read the result without running a frame.
std::string levelJson(const char* routerType) {
    std::string cars;
    for (int i = 1; i <= 10; ++i)
        cars += std::string(i > 1 ? ", " : "") + "\"Vehicles/V" + std::to_string(i) + "\"";
    std::string vehicles;
    for (int i = 1; i <= 10; ++i)
        vehicles += std::string(i > 1 ? ", " : "") + R"({"name": "V)" + std::to_string(i) + R"(", "active": false})";
    const bool manager = std::string(routerType) == "VehicleManager";
    return std::string(R"({"objects": [
      {"name": "gameScenario", "components": [
        {"type": ")") + routerType + R"(", "fields": {)" + (manager ? "\"Cars\": [" + cars + "], " : std::string()) +
           R"("CarControls": "Controls/Car", "BikeControls": "Controls/Bike", "CycleControls": "Controls/Cycle"}},
        {"type": "VehicleStandardInput"}, {"type": "controlHub"}, {"type": "MotorBikeControl"}]},
      {"name": "Controls", "children": [{"name": "Car"}, {"name": "Bike"}, {"name": "Cycle"}]},
      {"name": "Vehicles", "children": [)" + vehicles + "]}]}";
}

// One snapshot of the routing result: three control sets, then the three input components in the
// same car, bike, cycle order.
struct Routed {
    bool car, bike, cycle;        // control sets shown
    bool carInput, bikeHub, cycleHub;
};

Routed routed(sl::Runtime& rt) {
    sl::SceneObject* hub = rt.scenes().find("gameScenario");
    // The lookup by path yields null for an inactive object, so finding a control set means that
    // it is shown.
    auto shown = [&](const char* n) { return rt.scenes().find(std::string("Controls/") + n) != nullptr; };
    return {shown("Car"),
            shown("Bike"),
            shown("Cycle"),
            hub->findComponent<game::VehicleStandardInput>()->enabled(),
            hub->findComponent<game::MotorBikeControl>()->enabled(),
            hub->findComponent<game::controlHub>()->enabled()};
}

// Each expected result pairs one control set with its own input component, so a router that
// switches one but not the other fails the comparison.
const Routed kCar{true, false, false, true, false, false};
const Routed kBike{false, true, false, false, true, false};
const Routed kCycle{false, false, true, false, false, true};
const Routed kUnchanged{true, true, true, true, true, true}; // as the scene set them

// Compares all six flags, since a plain struct has no equality of its own.
bool operator==(const Routed& a, const Routed& b) {
    return a.car == b.car && a.bike == b.bike && a.cycle == b.cycle && a.carInput == b.carInput &&
           a.bikeHub == b.bikeHub && a.cycleHub == b.cycleHub;
}

TEST(Routers, VehicleManagerTableForNumbers0To11) {
    for (int n = 0; n <= 11; ++n) {
        sltest::GameRuntime g;
        // Must come before the load, during which the router reads the number.
        g.runtime.store().setInt("SelectedCar", n);
        sl::LogCapture log;
        ASSERT_TRUE(g.load("Level1", levelJson("VehicleManager")).ok());
        // Outside 1 ... 10 the router falls back to car 1 with its controls.
        const Routed expected = n >= 5 && n <= 7 ? kBike : n >= 8 && n <= 10 ? kCycle : kCar;
        EXPECT_TRUE(routed(g.runtime) == expected) << "vehicle " << n;
        EXPECT_TRUE(log.contains("SELCted CAR" + std::to_string(n), "game"));
        if (n >= 1 && n <= 10) {
            // Exactly the chosen vehicle is active, and it is published with its index.
            ASSERT_TRUE(game::VehicleManager::SelectedCar);
            EXPECT_EQ(game::VehicleManager::SelectedCar->name(), "V" + std::to_string(n));
            EXPECT_EQ(game::VehicleManager::defaultVehicle, n - 1);
            for (int i = 1; i <= 10; ++i)
                EXPECT_EQ(g.runtime.scenes().find("Vehicles/V" + std::to_string(i)) != nullptr, i == n);
        } else {
            // A fresh install (0) or a bad number: car 1, the vehicle a new player owns, said in the log.
            EXPECT_EQ(game::VehicleManager::SelectedCar->name(), "V1");
            // The index is static and outlives each runtime: number 10 leaves it at 9, so at
            // number 11 this shows that the fallback really writes it back to 0.
            EXPECT_EQ(game::VehicleManager::defaultVehicle, 0);
            EXPECT_TRUE(log.contains("driving vehicle 1 instead", "game"));
        }
    }
}

TEST(Routers, InputHandlerScriptUsesItsOwnNumbering) {
    for (int n = 0; n <= 11; ++n) {
        sltest::GameRuntime g;
        g.runtime.store().setInt("SelectedCar", n);
        ASSERT_TRUE(g.load("Other", levelJson("inputHandlerScript")).ok());
        // The two routers disagree on most numbers: 2 is a cycle here but a car for
        // VehicleManager, and 8 is a car here but a cycle there. Only 5 and 6 mean a bike to both.
        // For 0 and 11 this router switches nothing, so everything stays on.
        const Routed expected = n >= 1 && n <= 3 ? kCycle : n >= 4 && n <= 6 ? kBike : n >= 7 && n <= 10 ? kCar
                                                                                                      : kUnchanged;
        EXPECT_TRUE(routed(g.runtime) == expected) << "vehicle " << n;
        EXPECT_EQ(g.runtime.scenes().find("Vehicles/V1"), nullptr); // it activates no vehicle
    }
}

TEST(Routers, ControlSetMethodsShowOneAndHideTwo) {
    sltest::GameRuntime g;
    // Number 2 routes to the car, so the calls below start with the car set shown and the car
    // input enabled.
    g.runtime.store().setInt("SelectedCar", 2);
    ASSERT_TRUE(g.load("Level1", levelJson("VehicleManager")).ok());
    sl::SceneObject* hub = g.runtime.scenes().find("gameScenario");
    auto* router = hub->findComponent<game::VehicleManager>();
    ASSERT_TRUE(g.runtime.callMethod(*router, "CycleControlsEnable")); // as a UI button would
    EXPECT_FALSE(routed(g.runtime).car);
    EXPECT_TRUE(routed(g.runtime).cycle);
    router->BikeControlsEnable();
    EXPECT_TRUE(routed(g.runtime).bike);
    EXPECT_FALSE(routed(g.runtime).cycle);
    // Still enabled from loading, although the bike controls are the ones on screen now.
    EXPECT_TRUE(routed(g.runtime).carInput); // the methods touch the control sets only
}

} // namespace
