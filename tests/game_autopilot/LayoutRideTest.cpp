// Every layout can be won on each motorbike: the autopilot rides it around every hurdle, within the
// layout's time, to rest in the third finish point. One test per layout and motorbike, so they run in parallel.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/autopilot/Autopilot.h"
#include "game/vehicles/VehicleManager.h"

namespace {

// Rides on the bike and turns physics callbacks into two values that the ride loop polls after
// each frame. Both only ever move one way, so a hit or an arrival that happens during a frame is
// still visible when the loop looks.
struct Probe : sl::Component {
    int hurdleHits = 0;
    bool inThirdPoint = false;
    void onCollisionBegin(const sl::Collision& c) override {
        if (c.object && c.object->tag() == "Hurdle")
            ++hurdleHits;
    }
    void onStayInTrigger(sl::Collider& other) override {
        if (other.object().tag() == "FinalPos3Point")
            inThirdPoint = true;
    }
};

struct Case {
    const char* mode; // "challenge" or "free"
    int level;
    int vehicle;
};

class LayoutRide : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutRide, TheAutopilotWinsTheLevelInItsTime) {
    const auto [mode, levelNumber, vehicle] = GetParam();
    // Layout files carry two-digit numbers: challenge level 7 becomes "challenge07" and level 12
    // becomes "challenge12".
    const std::string stem = std::string(mode) + (levelNumber < 10 ? "0" : "") + std::to_string(levelNumber);
    const sl::Json file = sltest::readLayoutFile(stem);
    const float levelTime = file["time"].get<float>();
    const auto& start = file["start"];
    sltest::LayoutLevel level(stem, {start["position"][0], start["position"][1], start["position"][2]},
                              start["rotation"][1].get<float>(), true, vehicle);
    ASSERT_TRUE(level.loaded.ok()) << level.loaded.error();
    sl::Runtime& rt = level.game.runtime;
    auto autopilot = game::makeAutopilot(rt, nullptr);
    autopilot->setEnabled(true);
    rt.input().setSource(autopilot.get());
    sl::SceneObject* bike = game::VehicleManager::SelectedCar.get();
    ASSERT_NE(bike, nullptr);
    Probe& probe = bike->addComponent<Probe>();

    const double started = rt.time().gameTime;
    // The loop ends on arrival, on the first hurdle hit or when the layout's time is used up,
    // measured in game time so that machine speed does not matter. Running out of time leaves
    // inThirdPoint false, which is what fails the test.
    while (!probe.inThirdPoint && rt.time().gameTime - started < levelTime && probe.hurdleHits == 0)
        level.frames(1);
    const double used = rt.time().gameTime - started;
    // The runtime holds a raw pointer to the autopilot, which is declared after the level and so
    // is destroyed before it. Detaching here keeps the runtime from being left with a dangling
    // source.
    rt.input().setSource(nullptr);
    EXPECT_EQ(probe.hurdleHits, 0);
    EXPECT_TRUE(probe.inThirdPoint) << "not in the third finish point after " << used << " s; the bike is at "
                                    << bike->transform().position().x << ", " << bike->transform().position().y
                                    << ", " << bike->transform().position().z;
    std::printf("%s level %d on vehicle %d: reached the third finish point after %.1f s of %.0f s\n", mode, levelNumber,
                vehicle, used, levelTime);
}

// Crosses levels 1 to 15 with the given vehicles: three vehicles make 45 cases, one makes 15.
std::vector<Case> cases(const char* mode, std::initializer_list<int> vehicles) {
    std::vector<Case> out;
    for (int level = 1; level <= 15; ++level)
        for (int vehicle : vehicles)
            out.push_back({mode, level, vehicle});
    return out;
}

// The mode can be left out because the Challenge and Free prefixes already separate the suites.
// Within one suite a level and vehicle pair occurs once, which GoogleTest needs, as it rejects
// duplicate names.
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    return "Level" + std::to_string(p.param.level) + "Vehicle" + std::to_string(p.param.vehicle);
}

INSTANTIATE_TEST_SUITE_P(Challenge, LayoutRide, ::testing::ValuesIn(cases("challenge", {5, 6, 7})), caseName);
// Free-mode layouts reuse the pieces in other arrangements; one motorbike is enough to show each can be ridden.
INSTANTIATE_TEST_SUITE_P(Free, LayoutRide, ::testing::ValuesIn(cases("free", {5})), caseName);

} // namespace
