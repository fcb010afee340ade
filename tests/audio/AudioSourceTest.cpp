// Audio sources on the null device (no output, state kept): playing, time at pitch, loops, one-shots,
// enabling and disabling, settings held in range, and sources in scene files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"

namespace {

using sltest::sineClip;

// Checks what audio sources report about themselves when nothing is heard. SetUp() opens the audio
// system before any source exists, source() makes a quiet one, and time passes only when advance()
// feeds steps to endFrame(). voices() counts across the whole system, so it also shows whether
// stopped, finished or destroyed sounds have been given back. The system is shared by the whole
// process, which is why TearDown() restores the volume and closes it. AudioSceneFiles adds the
// asset directory and type registration needed to load sources from JSON.
class NullAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // an audio system.
        ASSERT_TRUE(sl::AudioSystem::init(sl::AudioSystem::Mode::Null).ok());
        scene_ = &runtime_.scenes().startEmptyScene("Audio");
    }
    void TearDown() override {
        // SettingsAreHeldInRange leaves the global volume at 0.
        sl::AudioSystem::get().setGlobalVolume(1.0f);
        sl::AudioSystem::shutdown();
    }
    sl::AudioSource& source(const std::string& name = "Speaker") {
        auto& s = scene_->createObject(name).addComponent<sl::AudioSource>();
        // A new source has playOnEnable on, as PlayOnEnableStartsWhenTheObjectComesToLife asserts;
        // with it off, only the test's own calls start a sound.
        s.setPlayOnEnable(false);
        return s;
    }
    static void advance(double seconds, double step = 0.05) {
        // Adding 0.05 repeatedly gathers rounding error, and the small margin keeps that from
        // causing an extra step: 0.5 s is 10 steps. A duration that is no multiple of the step is
        // overshot, so 0.12 s runs 3 steps, or 0.15 s.
        for (double t = 0.0; t < seconds - 1e-9; t += step)
            sl::AudioSystem::get().endFrame(static_cast<float>(step));
    }
    int voices() const { return sl::AudioSystem::get().voicesInUse(); }

    sl::Runtime runtime_;
    // Not owned; the scene belongs to the runtime.
    sl::Scene* scene_ = nullptr;
};

// The time into the clip runs at the pitch; a clip that is not looping ends, a looping one wraps, and at pitch 0
// it stands still.
TEST_F(NullAudio, TimeRunsAtThePitchAndClipsEndOrWrap) {
    struct Case {
        bool loop;
        float pitch;
        double seconds;
        bool playing;
        double time;
    };
    // The clip lasts 1 s. At pitch 2, 0.6 s covers 1.2 s of it: without a loop it has ended and
    // its time reads 0, with a loop it has wrapped to 0.2. At pitch 0.5, 2.2 s covers 1.1 s and
    // wraps to 0.1. A clip at pitch 0 never gets to its end, so it still counts as playing.
    const Case cases[] = {
        {false, 1.0f, 0.5, true, 0.5}, {false, 2.0f, 0.4, true, 0.8},  {false, 2.0f, 0.6, false, 0.0},
        {true, 2.0f, 0.6, true, 0.2},  {true, 0.5f, 2.2, true, 0.1},   {false, 0.0f, 5.0, true, 0.0},
    };
    auto clip = sineClip(440.0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " after " << c.seconds);
        // Each case gets a new source, so no loop, pitch or position carries over from the case
        // before.
        auto& s = source();
        s.setClip(clip);
        s.setLoop(c.loop);
        s.setPitch(c.pitch);
        s.play();
        advance(c.seconds);
        EXPECT_EQ(s.isPlaying(), c.playing);
        EXPECT_NEAR(s.time(), c.time, 1e-4);
        s.stop();
    }
    advance(0.05);
    // The earlier sources are still in the scene, so this covers all six cases at once.
    EXPECT_EQ(voices(), 0) << "a finished or stopped clip gives its voice back";
}

// play() restarts; stop() stops the clip but the one-shots on the source play out, each over the last (the
// engine start sound played on every frame of a held restart).
TEST_F(NullAudio, PlayRestartsAndOneShotsOverlapAndOutliveStop) {
    auto& s = source();
    s.setClip(sineClip(440.0, 1.0));
    s.play();
    advance(0.3);
    s.play();
    EXPECT_NEAR(s.time(), 0.0, 1e-9);
    // The restart does not take a second voice beside the first.
    EXPECT_EQ(voices(), 1);

    auto shot = sineClip(660.0, 0.5, 0.25, "shot");
    // Each shot lasts 0.5 s and the three start 0.05 s apart, so all of them are still sounding
    // after the loop.
    for (int frame = 0; frame < 3; ++frame) {
        s.stop();
        s.playOnce(shot);
        advance(0.05);
    }
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.onceSoundsPlaying(), 3);
    // All three belong to the one-shots; the first stop() gave back the clip's voice.
    EXPECT_EQ(voices(), 3);

    // The last shot was already 0.05 s in, so after another 0.5 s even that one is past its end.
    advance(0.5);
    EXPECT_EQ(s.onceSoundsPlaying(), 0);
    EXPECT_EQ(voices(), 0) << "finished one-shots give their voices back";
}

TEST_F(NullAudio, DisablingOrDestroyingTheSourceSilencesEverythingItPlays) {
    auto& s = source();
    s.setClip(sineClip(440.0));
    s.setLoop(true);
    s.play();
    s.playOnce(sineClip(660.0, 0.5, 0.25, "shot"));
    ASSERT_EQ(voices(), 2);

    // Unlike stop(), disabling cuts the one-shots off as well.
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.onceSoundsPlaying(), 0);
    EXPECT_EQ(voices(), 0);

    s.setEnabled(true); // playOnEnable is off: stays quiet until asked
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.playOnce(sineClip(660.0, 0.5, 0.25, "shot"));
    EXPECT_EQ(voices(), 2);
    // The voices must come back within destroy() itself, as no frame runs before the count. The
    // reference s must not be used after this.
    scene_->destroy(s.object());
    EXPECT_EQ(voices(), 0);
}

// A source on an inactive object (the winner effect, deactivated at start) starts nothing until the object is
// activated; then playOnEnable starts its clip.
TEST_F(NullAudio, PlayOnEnableStartsWhenTheObjectComesToLife) {
    auto& object = scene_->createObject("WinnerAudioEffect");
    // Deactivated before the source is added, so the source never has an active moment in which
    // playOnEnable could start it.
    object.setActive(false);
    auto& s = object.addComponent<sl::AudioSource>();
    s.setClip(sineClip(440.0));
    ASSERT_TRUE(s.playOnEnable());

    // The capture has to exist before play() is called, or the message would be missed.
    sl::LogCapture log;
    s.play();
    s.playOnce(sineClip(660.0));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(voices(), 0);
    EXPECT_TRUE(log.contains("AudioSource on 'WinnerAudioEffect': play() while disabled or inactive; ignored", "audio"));

    object.setActive(true);
    // No frame has run since setActive(), so the clip must start within that call.
    EXPECT_TRUE(s.isPlaying());
}

// The audio layer holds what callers compute: a volume below 0 is silence (1 − r for r > 1), above 1 is full,
// the pitch stays within 0 … 4, and a NaN (0 / 0 upstream) leaves the setting as it was.
TEST_F(NullAudio, SettingsAreHeldInRange) {
    auto& s = source();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Pointers to member functions let one loop check every setter against its getter.
        void (sl::AudioSource::*set)(float);
        float (sl::AudioSource::*get)() const;
        float in, out;
    };
    // The order of the rows matters because they share one source: each NaN row expects the value
    // set by the row before it, 0.4 for the volume and 2.5 for the pitch.
    const Case cases[] = {
        {&sl::AudioSource::setVolume, &sl::AudioSource::volume, -0.5f, 0.0f},
        {&sl::AudioSource::setVolume, &sl::AudioSource::volume, 1.7f, 1.0f},
        {&sl::AudioSource::setVolume, &sl::AudioSource::volume, 0.4f, 0.4f},
        {&sl::AudioSource::setVolume, &sl::AudioSource::volume, nan, 0.4f},
        {&sl::AudioSource::setPitch, &sl::AudioSource::pitch, -1.0f, 0.0f},
        {&sl::AudioSource::setPitch, &sl::AudioSource::pitch, inf, 4.0f},
        {&sl::AudioSource::setPitch, &sl::AudioSource::pitch, 2.5f, 2.5f},
        {&sl::AudioSource::setPitch, &sl::AudioSource::pitch, nan, 2.5f},
        {&sl::AudioSource::setSpatialBlend, &sl::AudioSource::spatialMix, 3.0f, 1.0f},
        {&sl::AudioSource::setDopplerLevel, &sl::AudioSource::dopplerScale, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        (s.*c.set)(c.in);
        // Exact comparison is right here, since a value is either stored unchanged or replaced by
        // the limit itself.
        EXPECT_EQ((s.*c.get)(), c.out) << "in " << c.in;
    }
    sl::AudioSystem::get().setGlobalVolume(-3.0f);
    EXPECT_EQ(sl::AudioSystem::get().globalVolume(), 0.0f);
    // The volume is 0 from the call before, so 0 is what the NaN has to leave in place.
    sl::AudioSystem::get().setGlobalVolume(nan);
    EXPECT_EQ(sl::AudioSystem::get().globalVolume(), 0.0f);
}

TEST_F(NullAudio, ChangingTheClipStopsTheOnePlaying) {
    auto& s = source();
    auto clip = sineClip(440.0);
    s.setClip(clip);
    s.play();
    s.setClip(clip);
    EXPECT_TRUE(s.isPlaying()) << "the same clip again changes nothing";
    // A different clip stops the old one but does not start by itself; that takes another play().
    s.setClip(sineClip(550.0, 1.0, 0.25, "other"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(voices(), 0);
}

// Sources in scene files: fields by name, the clip by resource name (a bad one fails the load and says where),
// and the registered methods that buttons and delayed calls use.
class AudioSceneFiles : public NullAudio {
protected:
    void SetUp() override {
        NullAudio::SetUp();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        auto& registry = sl::TypeRegistry::global();
        // The registry is global and outlasts each test, so the types may already be there from an
        // earlier test in this process.
        if (!registry.find("AudioSource"))
            sl::registerAudioTypes(registry);
        sl::installDataServices(runtime_);
    }
    void TearDown() override {
        NullAudio::TearDown();
        sl::setAssetDirectory({});
    }
};

TEST_F(AudioSceneFiles, SourcesLoadTheirFieldsAndClipsByName) {
    // Bike sets its fields to chosen values so that each can be checked by name, while Quiet
    // covers a null clip, which is allowed and leaves the source without one.
    const sl::Json doc = sl::Json::parse(R"({"objects": [
        {"name": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Bike", "components": [{"type": "AudioSource", "fields": {
            "clip": "sounds/engine_idle", "loop": true, "pitch": 1.5, "volume": 0.8, "playOnEnable": true,
            "spatialMix": 1, "dopplerScale": 0.5, "minDistance": 2, "maxDistance": 80}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": null, "playOnEnable": false}}]}
    ]})");
    // A local scene, so it and its sources are gone before TearDown() closes the audio system.
    sl::Scene scene("Files", -1);
    auto loaded = sl::loadSceneJson(scene, doc, "files.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The checks on playing and on the listener below need the components live, not merely loaded.
    scene.awaken();

    auto* bike = scene.find("Bike")->findComponent<sl::AudioSource>();
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(bike->clip(), nullptr);
    EXPECT_EQ(bike->clip()->name(), "sounds/engine_idle");
    // Compares the handles, not the contents: the source must share the clip that the audio system
    // hands out for this name.
    EXPECT_EQ(bike->clip(), *sl::AudioSystem::get().clip("sounds/engine_idle")) << "the cached clip";
    EXPECT_TRUE(bike->loop());
    EXPECT_FLOAT_EQ(bike->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(bike->volume(), 0.8f);
    EXPECT_FLOAT_EQ(bike->spatialMix(), 1.0f);
    EXPECT_FLOAT_EQ(bike->dopplerScale(), 0.5f);
    EXPECT_FLOAT_EQ(bike->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(bike->maxDistance(), 80.0f);
    EXPECT_TRUE(bike->isPlaying()) << "playOnEnable";
    EXPECT_EQ(sl::AudioSystem::get().listener(), scene.find("MainCamera")->findComponent<sl::AudioListener>());

    auto* quiet = scene.find("Quiet")->findComponent<sl::AudioSource>();
    EXPECT_EQ(quiet->clip(), nullptr);
    // The call goes by method name with the clip named as a string, and it works although this
    // source has no clip of its own.
    EXPECT_TRUE(runtime_.callMethod(*quiet, "playOnce", std::string("sounds/gear_click")));
    EXPECT_EQ(quiet->onceSoundsPlaying(), 1);
    EXPECT_TRUE(runtime_.callMethod(*bike, "stop"));
    EXPECT_FALSE(bike->isPlaying());
    EXPECT_TRUE(runtime_.callMethod(*bike, "play"));
    EXPECT_TRUE(bike->isPlaying());

    // Written back, a source names its clip.
    const sl::Json saved = sl::saveObject(*scene.find("Bike"));
    // dump() without arguments writes compact JSON, so the text searched for has no space after
    // the colon.
    EXPECT_NE(saved.dump().find("\"clip\":\"sounds/engine_idle\""), std::string::npos) << saved.dump();
}

TEST_F(AudioSceneFiles, AMissingClipFailsTheLoadNamingTheFieldAndTheFile) {
    // Horn is nested so that the error has to give the whole path, "gameScenario/Horn", not just
    // the object's name.
    const sl::Json doc = sl::Json::parse(R"({"objects": [
        {"name": "gameScenario", "children": [
            {"name": "Horn", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/no_such_horn"}}]}]}
    ]})");
    sl::Scene scene("Broken", -1);
    auto loaded = sl::loadSceneJson(scene, doc, "broken.json");
    ASSERT_FALSE(loaded.ok());
    // The parts are looked for one by one, so the wording between them can change without failing
    // the test.
    for (const char* part : {"broken.json", "gameScenario/Horn", "clip", "sound clip 'sounds/no_such_horn'",
                             "no_such_horn.wav: cannot open the file"})
        EXPECT_NE(loaded.error().find(part), std::string::npos) << part << " in: " << loaded.error();

    // A number in place of the name must fail for its type, with a message saying what was
    // expected.
    const sl::Json wrongType = sl::Json::parse(
        R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "fields": {"clip": 7}}]}]})");
    sl::Scene other("Other", -1);
    auto bad = sl::loadSceneJson(other, wrongType, "wrong.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("a clip name"), std::string::npos) << bad.error();
}

} // namespace
