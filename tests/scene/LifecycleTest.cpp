// Creation order at scene load, objects that come to life later, enable/disable, destruction.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Runtime.h"

namespace {

using sltest::Journal;
using sltest::Recorder;

// Activates another object from its creation hook, as the vehicle router does.
class Activator : public sl::Component {
public:
    std::string targetName;
    void onCreate() override {
        // Walks the object list because runtime().scenes().find passes over inactive objects, and
        // the target is still inactive here. A name without a match changes nothing; several
        // objects with that name would all be switched on.
        for (const auto& o : scene().objects())
            if (o->name() == targetName)
                o->setActive(true);
    }
};

Recorder& addRecorder(sl::SceneObject& o, Journal& j) { return o.addComponent<Recorder>(&j, false); }

TEST(Lifecycle, EveryCreationBeforeAnyStartAndLateActivationAtOnce) {
    Journal j; // outlives the runtime: hooks write to it while the scenes unload
    sl::Runtime runtime;
    runtime.scenes().addScene({"Level", "", [&](sl::Scene& s) -> sl::Result<void> {
                                   addRecorder(s.createObject("A"), j);
                                   auto& b = s.createObject("B");
                                   addRecorder(b, j);
                                   // The Recorder is added to B before the Activator, so B.create
                                   // is written before the activation adds C's lines.
                                   b.addComponent<Activator>().targetName = "C";
                                   auto& c = s.createObject("C");
                                   c.setActive(false);
                                   addRecorder(c, j);
                                   auto& d = s.createObject("D");
                                   d.setActive(false);
                                   addRecorder(d, j);
                                   return {};
                               }});
    ASSERT_TRUE(runtime.scenes().loadSceneNow("Level").ok());
    // C's first two lines come from inside B's creation: the Activator switches C on, and C is
    // created and enabled before setActive returns. A and B are enabled only after the creation
    // hooks have run, and the starts follow in object order, so C starts last although it was
    // enabled first. Nothing activates D, so it writes no line, not even D.create.
    const std::vector<std::string> expected{"A.create", "B.create", "C.create", "C.enable", "A.enable",
                                            "B.enable", "A.start",  "B.start",  "C.start"};
    EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, SpawnedComponentStartsBeforeItsFirstFrameNotInTheFrameItWasMade) {
    Journal j; // outlives the runtime: hooks write to it while the scenes unload
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");

    struct Spawner : sl::Component {
        Journal* j;
        // Limits the spawn to the first frame; without it the second frame would add another
        // S.create and S.enable to the lines checked below.
        bool done = false;
        void onFrame() override {
            if (done)
                return;
            done = true;
            scene().createObject("S").addComponent<Recorder>(j);
        }
    };
    scene.createObject("spawner").addComponent<Spawner>().j = &j;

    // The spawn happens inside this frame's onFrame phase, so S is created and enabled at once,
    // but its start, frame and after hooks wait for the next frame.
    runtime.frame(0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"S.create", "S.enable"}));
    j.lines.clear();
    runtime.frame(0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"S.start", "S.step", "S.frame", "S.after"}));
}

TEST(Lifecycle, EnableDisableAndObjectActivationHooks) {
    Journal j; // outlives the runtime: hooks write to it while the scenes unload
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");
    auto& parent = scene.createObject("P");
    auto& child = scene.createObject("K", &parent.transform());
    Recorder& r = addRecorder(child, j);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"K.create", "K.enable"}));

    j.lines.clear();
    r.setEnabled(false);
    r.setEnabled(false); // no second hook
    parent.setActive(false);
    r.setEnabled(true);  // object inactive: no hook yet
    EXPECT_EQ(j.lines, (std::vector<std::string>{"K.disable"}));
    // The enable hook needs both an enabled component and an active object. Switching the parent
    // off wrote nothing, since the component was already disabled; switching it on now completes
    // the pair.
    parent.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"K.disable", "K.enable"}));
    EXPECT_FALSE(r.started());
    runtime.frame(0.0f);
    EXPECT_TRUE(r.started());

    // A component disabled before it ever started never starts.
    j.lines.clear();
    auto& late = scene.createObject("L");
    late.setActive(false);
    Recorder& lr = addRecorder(late, j);
    // This holds back the enable and start hooks but not onCreate, which runs when the object
    // becomes active, so L.create is the only line.
    lr.setEnabled(false);
    late.setActive(true);
    runtime.frame(0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"L.create"}));
}

TEST(Lifecycle, DestroyRunsHooksAtOnceAndFreesAtFrameEnd) {
    Journal j; // outlives the runtime: hooks write to it while the scenes unload
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");
    auto& root = scene.createObject("R");
    addRecorder(scene.createObject("C", &root.transform()), j);
    // Taken before the destruction: root itself must not be touched after the frame that frees it,
    // while the Ref can still be asked.
    sl::Ref<sl::SceneObject> ref = root.ref();
    runtime.frame(0.0f);
    j.lines.clear();

    scene.destroy(root);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"C.disable", "C.destroy"}));
    EXPECT_FALSE(ref);                     // references read null at once
    EXPECT_EQ(scene.find("R"), nullptr);
    runtime.frame(0.0f);
    EXPECT_TRUE(scene.objects().empty());

    auto& later = scene.createObject("Later");
    addRecorder(later, j);
    scene.destroyAfter(later, 1.0f);
    // Nine frames of 0.1 s make 0.9 s, short of the delay; the tenth reaches 1 s. After that the
    // check goes by name, because later no longer refers to a live object.
    for (int i = 0; i < 9; ++i)
        runtime.frame(0.1f);
    EXPECT_TRUE(later.ref());
    runtime.frame(0.1f);
    EXPECT_EQ(scene.find("Later"), nullptr);
}

TEST(Lifecycle, FindByNameAndTagSeesActiveObjectsOnly) {
    sl::Runtime runtime;
    sl::Scene& scene = runtime.scenes().startEmptyScene("Test");
    auto& a = scene.createObject("gameScenario");
    auto& hidden = scene.createObject("Hidden");
    hidden.setTag("Hurdle");
    hidden.setActive(false);
    auto& lamp = scene.createObject("Lamp", &a.transform());
    lamp.setTag("checkpointlight");

    EXPECT_EQ(runtime.scenes().find("gameScenario"), &a);
    EXPECT_EQ(runtime.scenes().find("gameScenario/Lamp"), &lamp);
    EXPECT_EQ(runtime.scenes().find("Hidden"), nullptr);
    EXPECT_EQ(runtime.scenes().findWithTag("Hurdle"), nullptr);
    EXPECT_EQ(runtime.scenes().findWithTag("checkpointlight"), &lamp);
    EXPECT_EQ(runtime.scenes().findWithTag("hurdle"), nullptr); // tags are case-sensitive
    // Lamp's own active flag is not touched; it drops out of the search because its parent is
    // inactive.
    a.setActive(false);
    EXPECT_EQ(runtime.scenes().findWithTag("checkpointlight"), nullptr);
}

} // namespace
