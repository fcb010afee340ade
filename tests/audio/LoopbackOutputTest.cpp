// What reaches the output, heard through OpenAL's loopback renderer (no sound card): pitch, volume,
// overlapping one-shots, the global volume, distance, direction from the listener and Doppler.
#include <gtest/gtest.h>

#include <limits>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Runtime.h"

namespace {

using namespace sltest;

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = sl::AudioSystem::init(sl::AudioSystem::Mode::Loopback);
        ASSERT_TRUE(opened.ok()) << opened.error();
        scene_ = &runtime_.scenes().startEmptyScene("Audio");
    }
    void TearDown() override {
        sl::AudioSystem::get().setGlobalVolume(1.0f);
        sl::AudioSystem::shutdown();
    }
    sl::AudioSource& source(const sl::ClipHandle& clip, glm::vec3 position = glm::vec3(0.0f)) {
        auto& object = scene_->createObject("Speaker");
        object.transform().setPosition(position);
        auto& s = object.addComponent<sl::AudioSource>();
        s.setPlayOnEnable(false);
        s.setClip(clip);
        s.setLoop(true);
        return s;
    }
    sl::AudioListener& listener(glm::vec3 position = glm::vec3(0.0f), float yawDegrees = 0.0f) {
        auto& camera = scene_->createObject("MainCamera");
        camera.transform().setPosition(position);
        camera.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
        return camera.addComponent<sl::AudioListener>();
    }

    sl::Runtime runtime_;
    sl::Scene* scene_ = nullptr;
};

// The pitch reaches the output: a 440 Hz sine at pitch 2 comes out at 880 Hz.
TEST_F(Loopback, PitchChangesTheFrequencyHeard) {
    auto& s = source(sineClip(440.0));
    s.play();
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(pitch);
        s.setPitch(pitch);
        const Stereo out = settledRender();
        EXPECT_NEAR(crossingsHz(out.left), 440.0 * pitch, 0.01 * 440.0 * pitch);
        EXPECT_NEAR(crossingsHz(out.right), 440.0 * pitch, 0.01 * 440.0 * pitch);
    }
}

// The volume reaches the output in proportion: half the volume, half the level; 0 is silence.
TEST_F(Loopback, VolumeScalesTheLevelHeard) {
    auto& s = source(sineClip(440.0));
    s.play();
    const double full = rms(settledRender().left);
    ASSERT_GT(full, 0.05);
    for (float volume : {0.5f, 0.25f}) {
        s.setVolume(volume);
        EXPECT_NEAR(rms(settledRender().left) / full, volume, 0.01) << volume;
    }
    s.setVolume(0.0f);
    EXPECT_LT(peak(settledRender().left), 1e-6);
}

// Two one-shots started together add up (twice the level of one), over a clip that keeps playing.
TEST_F(Loopback, OneShotsOverlapAndAddUp) {
    auto shot = sineClip(440.0, 1.0, 0.2, "shot");
    auto& s = source(nullptr);
    s.playOnce(shot);
    render(1024);
    const double one = rms(render(8192).left);
    s.setEnabled(false); // stop() would leave the one-shot playing
    ASSERT_GT(one, 0.02);

    auto& t = source(nullptr);
    t.playOnce(shot);
    t.playOnce(shot);
    EXPECT_EQ(t.onceSoundsPlaying(), 2);
    render(1024);
    EXPECT_NEAR(rms(render(8192).left) / one, 2.0, 0.02);

    // With the source's own clip playing as well, both one-shots and the clip are heard: the mix carries the
    // clip's 1320 Hz next to the one-shots' 440 Hz (its level lifts the total beyond the two one-shots alone).
    auto& u = source(sineClip(1320.0, 1.0, 0.2, "over"));
    u.play();
    u.playOnce(shot);
    u.playOnce(shot);
    render(1024);
    const double mixed = rms(render(8192).left);
    EXPECT_GT(mixed, 2.0 * one * 1.1);
}

// Global volume 0 silences every source and every one-shot, 2D and 3D; back at 1 they are heard again.
TEST_F(Loopback, GlobalVolumeZeroSilencesEverything) {
    listener();
    auto& a = source(sineClip(440.0));
    a.play();
    auto& b = source(sineClip(550.0, 1.0, 0.25, "b"), {3.0f, 0.0f, 4.0f});
    b.setSpatialBlend(1.0f);
    b.play();
    b.playOnce(sineClip(660.0, 1.0, 0.25, "c"));
    const double before = rms(settledRender().left);
    ASSERT_GT(before, 0.05);

    sl::AudioSystem::get().setGlobalVolume(0.0f);
    sl::AudioSystem::get().endFrame(0.02f);
    const Stereo silent = settledRender();
    EXPECT_LT(peak(silent.left), 1e-6);
    EXPECT_LT(peak(silent.right), 1e-6);

    sl::AudioSystem::get().setGlobalVolume(1.0f);
    EXPECT_NEAR(rms(settledRender().left) / before, 1.0, 0.02);
}

// Distance: full level within minDistance, min / d beyond, no further fall past maxDistance.
TEST_F(Loopback, DistanceLowersTheLevelAsMinOverDistanceUpToMaxDistance) {
    listener();
    auto& s = source(sineClip(440.0), {0.0f, 0.0f, 1.0f});
    s.setSpatialBlend(1.0f);
    s.setMinDistance(1.0f);
    s.setMaxDistance(5.0f);
    s.play();
    const double near = rms(settledRender().left);
    ASSERT_GT(near, 0.01);
    struct Case {
        float distance;
        double level;
    };
    for (const Case c : {Case{0.5f, 1.0}, Case{2.0f, 0.5}, Case{4.0f, 0.25}, Case{5.0f, 0.2}, Case{40.0f, 0.2}}) {
        s.transform().setPosition({0.0f, 0.0f, c.distance});
        sl::AudioSystem::get().endFrame(0.0f);
        EXPECT_NEAR(rms(settledRender().left) / near, c.level, 0.01) << c.distance << " m";
    }
    // Half 2D, half 3D: halfway between no fall-off and the full one (compared at the same blend, since a
    // half-spread sound is panned a little differently from a point).
    s.setSpatialBlend(0.5f);
    s.transform().setPosition({0.0f, 0.0f, 1.0f});
    sl::AudioSystem::get().endFrame(0.0f);
    const double halfNear = rms(settledRender().left);
    s.transform().setPosition({0.0f, 0.0f, 2.0f});
    sl::AudioSystem::get().endFrame(0.0f);
    EXPECT_NEAR(rms(settledRender().left) / halfNear, 0.75, 0.01);
}

// Direction: a 3D source to the listener's right is heard on the right, and on the left once the listener
// (the camera object) turns round; a 2D source, or an unplaced one, is heard in the middle.
TEST_F(Loopback, DirectionFollowsTheListenersObject) {
    const double kAny = std::numeric_limits<double>::infinity(); // hard right: nothing on the left at all
    struct Case {
        float listenerYaw;
        float blend;
        double minRightOverLeft, maxRightOverLeft;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 3.0, kAny},   // to the right
        {180.0f, 1.0f, 0.0, 0.33}, // turned round: to the left
        {90.0f, 1.0f, 0.9, 1.1},   // straight ahead
        {0.0f, 0.0f, 0.99, 1.01},  // 2D
        {0.0f, 0.5f, 1.2, 3.0},    // half way: partly spread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.listenerYaw << " blend " << c.blend);
        auto& ears = listener({0.0f, 0.0f, 0.0f}, c.listenerYaw);
        auto& s = source(sineClip(440.0), {4.0f, 0.0f, 0.0f});
        s.setSpatialBlend(c.blend);
        s.play();
        sl::AudioSystem::get().endFrame(0.02f);
        const Stereo out = settledRender();
        const double ratio = rms(out.right) / rms(out.left);
        EXPECT_GE(ratio, c.minRightOverLeft);
        EXPECT_LE(ratio, c.maxRightOverLeft);
        s.stop();
        scene_->destroy(s.object());
        scene_->destroy(ears.object());
    }
}

// Doppler: a source closing at a tenth of the speed of sound sounds c / (c − v) higher; one moving away
// c / (c + v) lower; a listener closing in (c + v) / c higher; at Doppler level 0 nothing changes.
TEST_F(Loopback, DopplerShiftsThePitchOfMovingSounds) {
    const float v = 0.1f * sl::AudioSystem::kSpeedOfSound; // m/s
    const float dt = 0.02f;                                 // s between the two frames that measure the speed
    struct Case {
        float level;
        float sourceTowards;   // m/s, the source towards the listener
        float listenerTowards; // m/s, the listener towards the source
        double factor;
    };
    const Case cases[] = {
        {1.0f, v, 0.0f, 1.0 / 0.9},
        {1.0f, -v, 0.0f, 1.0 / 1.1},
        {1.0f, 0.0f, v, 1.1},
        {0.0f, v, 0.0f, 1.0},
        {0.5f, v, 0.0f, 1.0 / 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " source " << c.sourceTowards << " listener "
                                        << c.listenerTowards);
        auto& ears = listener();
        auto& s = source(sineClip(440.0), {0.0f, 0.0f, 50.0f});
        s.setSpatialBlend(1.0f);
        s.setDopplerLevel(c.level);
        s.setMaxDistance(1000.0f);
        s.play();
        sl::AudioSystem::get().endFrame(dt);
        s.transform().setPosition({0.0f, 0.0f, 50.0f - c.sourceTowards * dt});
        ears.transform().setPosition({0.0f, 0.0f, c.listenerTowards * dt});
        sl::AudioSystem::get().endFrame(dt);
        const Stereo out = settledRender();
        EXPECT_NEAR(crossingsHz(out.left) / 440.0, c.factor, 0.01);
        s.stop();
        scene_->destroy(s.object());
        scene_->destroy(ears.object());
    }
}

} // namespace
