// The car's sound on scripted drives of a real car: the engine's simulated gearbox, the skid following the
// slip, one impact sound per impact event.
#include "CarFixture.h"
#include "game/car/GroundMaterialManager.h"
#include "game/car/VehicleAudio.h"

namespace sltest {
namespace {

class VehicleAudioTest : public CarFixture {
protected:
    game::VehicleAudio* audio = nullptr;
    // The base SetUp must come first, because spawnCar needs the scene it creates.
    void SetUp() override {
        CarFixture::SetUp();
        spawnCar(1);
        audio = car->object().findComponent<game::VehicleAudio>();
        ASSERT_TRUE(audio);
    }
};

TEST_F(VehicleAudioTest, EnginePitchRisesWithSpeedAndDropsAtEachShift) {
    EXPECT_TRUE(car->processContacts && car->computeExtendedTireData) << "the audio switches them on";
    step(100);
    // Gear 0 is neutral, -1 is reverse and forward gears count from 1.
    EXPECT_EQ(audio->simulatedGear(), 0);
    EXPECT_NEAR(audio->simulatedEngineRpm(), 600.0f, 15.0f) << "idle at rest";
    sl::AudioSource* engine = audio->engine.audioSource.get();
    ASSERT_TRUE(engine);
    EXPECT_NEAR(engine->pitch(), audio->engine.idlePitch, 0.02f);
    drive(1);
    int shifts = 0, lastGear = audio->simulatedGear();
    float rpmBeforeShift = 0, lowestAfter = 1e9f;
    bool dropped = false;
    for (int i = 0; i < 500; ++i) {
        // Read before the step, because the shift and its new revolutions appear within the same
        // step; afterwards the last value of the old gear would be gone.
        const float rpm = audio->simulatedEngineRpm();
        step();
        // Requiring a previous gear of at least 1 leaves out the move from neutral into first,
        // which is not an upshift between driving gears.
        if (audio->simulatedGear() > lastGear && lastGear >= 1) {
            ++shifts;
            rpmBeforeShift = rpm;
            lowestAfter = 1e9f;
        }
        lastGear = audio->simulatedGear();
        // The lowest value since the latest shift is compared with the one before it: after a
        // shift at 5000 the revolutions must fall below 4200. One such fall is enough, as dropped
        // is never cleared.
        if (shifts > 0) {
            lowestAfter = std::min(lowestAfter, audio->simulatedEngineRpm());
            if (lowestAfter < rpmBeforeShift - 800)
                dropped = true;
        }
    }
    EXPECT_GE(shifts, 2) << "up through the gears";
    EXPECT_TRUE(dropped) << "the revolutions fall after an upshift";
    EXPECT_GT(forwardSpeed(), 20.0f);
    EXPECT_GT(engine->pitch(), 0.8f) << "high revolutions in top gear at speed";
    drive(-1); // reversing once stopped
    // The car is still fast here. Removing its speed lets the reverse drive take hold at once
    // instead of first having to slow the car down.
    body->setVelocity(glm::vec3(0.0f));
    step(200);
    EXPECT_EQ(audio->simulatedGear(), -1);
}

TEST_F(VehicleAudioTest, SkidFollowsTheSlip) {
    sl::AudioSource* skid = audio->wheels.skidAudioSource.get();
    ASSERT_TRUE(skid);
    step(20);
    EXPECT_LT(skid->volume(), 0.05f) << "no slip, no skid";
    // Sliding sideways at 15 m/s: every tyre slips far beyond skidMaxSlip, the skid sum is 4.
    body->setVelocity(car->transform().right() * 15.0f);
    // Only 0.06 s pass, so the car is still sliding at nearly full speed when volume, pitch and
    // slip are read.
    step(3);
    EXPECT_NEAR(skid->volume(), audio->wheels.skidMaxVolume, 0.01f);
    EXPECT_NEAR(skid->pitch(), audio->wheels.skidMaxPitch, 0.01f);
    for (const auto& wd : car->wheelData())
        EXPECT_GT(wd.combinedTireSlip, audio->wheels.skidMaxSlip);
    body->setVelocity(glm::vec3(0.0f));
    step(60);
    EXPECT_LT(skid->volume(), 0.05f) << "and fades once the car stands";
}

TEST_F(VehicleAudioTest, AnImpactPlaysOneSoundPerEvent) {
    audio->wheels.bumpAudioClip = nullptr; // only impacts play one-shots here
    audio->drags.scratchAudioClip = nullptr;
    sl::SceneObject& wall = scene->createObject("wall");
    wall.transform().setPosition({0, 1, 20});
    wall.addComponent<sl::BoxCollider>().setSize({20, 2, 1});
    int events = 0;
    car->onImpact.add([&] { ++events; });
    // The near face of the wall is at z = 19.5, which the car reaches at 12 m/s in under two
    // seconds; the 150 steps last three.
    body->setVelocity({0, 0, 12});
    step(150);
    EXPECT_GE(events, 1);
    EXPECT_EQ(audio->oneShotsPlayed(), events);
    // Enabled again, the audio does not subscribe twice.
    audio->setEnabled(false);
    audio->setEnabled(true);
    // Both counters keep running from the first crash, so the second one is judged by differences.
    // A doubled subscription would play two sounds for each event, and the two differences would
    // no longer match.
    const int before = audio->oneShotsPlayed(), eventsBefore = events;
    car->ResetVehicle();
    step(100);
    body->setVelocity({0, 0, 12});
    step(150);
    EXPECT_EQ(audio->oneShotsPlayed() - before, events - eventsBefore);
}

} // namespace
} // namespace sltest

namespace sltest {
namespace {

// Lays a patch of grass on the asphalt ahead of the car, so that one test can compare both
// surfaces under the same wheels.
class SoftGroundTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        auto& m = scene->createObject("GroundMaterials").addComponent<game::GroundMaterialManager>();
        // Entries are matched to the ground by name, so the first field must equal the material
        // name given to a collider: "asphalt" from the base fixture and "grass" below.
        m.groundMaterials = {{"asphalt", 1.0f, 0.1f, {}, {}, game::GroundMaterial::SurfaceType::Hard},
                             {"grass", 0.7f, 1.2f, {}, {}, game::GroundMaterial::SurfaceType::Soft}};
        sl::SceneObject& grass = scene->createObject("grass");
        // With a thickness of 0.04 and its centre at -0.01, the patch tops out at y = 0.01, just
        // above the asphalt, so the wheels meet the grass first. It covers z from 20 to 60, which
        // leaves the car's spawn point on asphalt.
        grass.transform().setPosition({0, -0.01f, 40});
        auto& box = grass.addComponent<sl::BoxCollider>();
        box.setSize({40, 0.04f, 40});
        box.setMaterial({"grass", 0.65f, 0.0f});
        spawnCar(1);
    }
};

TEST_F(SoftGroundTest, GrassIsFoundUnderTheWheelsAndRollsOffRoad) {
    auto* audio = car->object().findComponent<game::VehicleAudio>();
    sl::AudioSource* offroad = audio->wheels.offroadAudioSource.get();
    ASSERT_TRUE(offroad);
    EXPECT_EQ(wheel(0).groundMaterial->physicMaterial, "asphalt");
    EXPECT_FALSE(offroad->isPlaying());
    // Moves the car to the middle of the patch. At 10 m/s the ten steps carry it about 2 m, so all
    // wheels are still on grass when they are checked.
    body->setPosition({0, 0.1f, 40});
    body->setVelocity({0, 0, 10});
    step(10);
    for (const auto& wd : car->wheelData()) {
        ASSERT_TRUE(wd.groundMaterial);
        EXPECT_EQ(wd.groundMaterial->surfaceType, game::GroundMaterial::SurfaceType::Soft);
    }
    EXPECT_TRUE(offroad->isPlaying());
    EXPECT_GT(audio->offroadSpeed(), 5.0f);
    EXPECT_GT(offroad->pitch(), audio->wheels.offroadMinPitch);
    drive(0, 1);
    // Six seconds of full braking bring the car to rest, since the rolling sound depends on speed
    // and not just on the surface.
    step(300);
    EXPECT_LT(audio->offroadSpeed(), 0.02f);
    EXPECT_FALSE(offroad->isPlaying()) << "below the cut-out speed it stops";
}

} // namespace
} // namespace sltest
