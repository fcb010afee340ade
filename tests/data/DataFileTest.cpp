// Scene and template files: building, references, round trips, spawning and cloning, and the load errors.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>

#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"

namespace {

// A plain struct nested in a component field. Keys left out of the file keep the defaults here:
// the scene below sets only distance, so follow stays true.
struct Tuning {
    float distance = 10.0f;
    bool follow = true;
};

// The numbers are repeated by hand where the enumeration is registered below; a change has to be
// made in both places.
enum class Mode { Fixed = 0, Follow = 1, Top = 2 };

// Has a field of each kind the tests load: numbers, flag, text, vector, enumeration, nested
// record, references and a list of references. A new field stays unknown to the files until it is
// registered below.
class Probe : public sl::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    Mode mode = Mode::Follow;
    Tuning tuning;
    // In a file all three kinds of reference are object paths; the field's type decides whether
    // the path yields the object, its transform or its Probe.
    sl::Ref<sl::SceneObject> target;
    sl::Ref<sl::Transform> point;
    sl::Ref<Probe> peer;
    std::vector<sl::Ref<sl::SceneObject>> list;
    // Not registered, so files neither set nor save it. It differs from count if the hook ran
    // before the fields were filled in, and stays 0 if the hook never ran.
    int created = 0;
    void onCreate() override { created = count; } // hooks see the fields already set
};

// Gives each test its own runtime and an empty asset directory, so the files a test writes are the
// only ones it can load.
class FilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& r = sl::TypeRegistry::global();
        // The registry is global and outlives the suite, so when the suite runs again in the same
        // process, as with repeated runs, the types are already there and must not be registered
        // twice.
        if (r.find("Probe"))
            return;
        r.record<Tuning>("Tuning").field("distance", &Tuning::distance, "m").field("follow", &Tuning::follow);
        r.enumeration<Mode>("Mode", {{"Fixed", 0}, {"Follow", 1}, {"Top", 2}});
        r.component<Probe>("Probe")
            .field("count", &Probe::count)
            .field("speed", &Probe::speed, "m/s")
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset, "m")
            .field("mode", &Probe::mode)
            .field("tuning", &Probe::tuning)
            .field("target", &Probe::target)
            .field("point", &Probe::point)
            .field("peer", &Probe::peer)
            .field("list", &Probe::list);
    }
    void SetUp() override {
        dir_ = std::filesystem::path(STUNTLANE_TEST_BINARY_DIR) / ("assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "templates");
        sl::setAssetDirectory(dir_.string());
        sl::installDataServices(runtime_);
    }
    void TearDown() override {
        sl::setAssetDirectory({});
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }
    // Overwrites scene.json and registers it under a new name each time (S0, S1 and so on), so one
    // test can load several texts in turn. The counter moves on even when the load fails.
    sl::Result<void> load(const std::string& text) {
        write("scene.json", text);
        runtime_.scenes().addScene({"S" + std::to_string(n_), "scene.json", {}});
        return runtime_.scenes().loadSceneNow("S" + std::to_string(n_++));
    }

    std::filesystem::path dir_;
    sl::Runtime runtime_;
    int n_ = 0;
};

// gameScenario comes before the Cars it points to, so its references can be resolved only after
// the whole file has been built.
const char* kScene = R"({"objects": [
  {"name": "gameScenario", "components": [
     {"type": "Probe", "fields": {"count": 3, "speed": 2.5, "flag": true, "label": "hub", "offset": [1, 2, 3],
      "mode": "Top", "tuning": {"distance": 4},
      "target": "Cars/Car2", "point": "Cars/Car2/View", "peer": "Cars/Car2", "list": ["Cars/Car1", "Cars/Car2"]}}]},
  {"name": "Cars", "children": [
     {"name": "Car1", "active": false, "tag": "Player", "layer": 2, "position": [0, 1, -11], "rotation": [0, 90, 0]},
     {"name": "Car2", "active": false, "components": [{"type": "Probe", "enabled": false}],
      "children": [{"name": "View"}]}]}
]})";

TEST_F(FilesTest, SceneFileBuildsObjectsFieldsAndForwardReferences) {
    ASSERT_TRUE(load(kScene).ok());
    sl::SceneObject* hub = runtime_.scenes().find("gameScenario");
    ASSERT_NE(hub, nullptr);
    Probe* p = hub->findComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // Equal to count in the file, which shows that onCreate ran after the fields were set.
    EXPECT_EQ(p->created, 3);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hub");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->mode, Mode::Top);
    EXPECT_EQ(p->tuning.distance, 4.0f);
    EXPECT_TRUE(p->tuning.follow);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "Car2");
    EXPECT_EQ(p->point->object().name(), "View");
    ASSERT_TRUE(p->peer);
    // The reference resolves to a component that the file switches off: being disabled does not
    // stop it from being found.
    EXPECT_FALSE(p->peer->enabled());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0]->tag(), "Player");
    EXPECT_EQ(p->list[0]->layer(), 2);
    EXPECT_FALSE(p->list[0]->activeSelf());
    // The angle is compared with a tolerance, since going from degrees to a stored rotation and
    // back costs some rounding.
    EXPECT_NEAR(p->list[0]->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

// Compares the first save with a save of its reload rather than with the text of kScene, which
// leaves out defaults and so need not match what saving writes.
TEST_F(FilesTest, SavedObjectsLoadBackTheSame) {
    ASSERT_TRUE(load(kScene).ok());
    sl::Json saved = {{"objects", sl::Json::array()}};
    for (sl::SceneObject* root : runtime_.scenes().activeScene()->roots())
        saved["objects"].push_back(sl::saveObject(*root));
    ASSERT_TRUE(load(saved.dump()).ok());
    sl::Json again = {{"objects", sl::Json::array()}};
    for (sl::SceneObject* root : runtime_.scenes().activeScene()->roots())
        again["objects"].push_back(sl::saveObject(*root));
    EXPECT_EQ(saved, again);
    // Two saves that both dropped the references would be equal, so one reference is followed in
    // the reloaded scene as well.
    EXPECT_EQ(runtime_.scenes().find("gameScenario")->findComponent<Probe>()->target->name(), "Car2");
}

TEST_F(FilesTest, LoadErrorsNameTheFileObjectAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text has one mistake, and the message beside it must appear within the error. Nested
    // objects are named by their path from the root, as in 'a/b'.
    const Case cases[] = {
        {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
         "scene.json: object 'a': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
         "scene.json: object 'a': component 'Probe': unknown field 'cuont'"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Probe", "fields": {"count": "3"}}]}]}]})",
         "scene.json: object 'a/b': component 'Probe': field 'count': expected a whole number, found a string"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"target": "a/missing"}}]}]})",
         "scene.json: object 'a': component 'Probe': field 'target': the reference 'a/missing' names no object"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"peer": "b"}}]}, {"name": "b"}]})",
         "field 'peer': the object 'b' has no component of the field's type"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"count": 99999999999}}]}]})",
         "field 'count': the number 99999999999 is out of range"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"speed": 1e300}}]}]})",
         "field 'speed': the number is out of range"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"mode": "Sideways"}}]}]})",
         "field 'mode': expected one of the enumeration's names"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"tuning": {"far": 1}}}]}]})",
         "field 'tuning': Tuning has no field 'far'"},
        {R"({"objects": [{"name": "a", "layer": 40}]})", "object 'a': 'layer' must be a whole number from 0 to 31"},
        {R"({"objects": [{"name": "a", "positon": [0, 0, 0]}]})", "object 'a': unknown key 'positon'"},
        {R"({"objects": [{"name": "a", "position": [0, "x", 0]}]})", "object 'a': expected 'position' [x, y, z] of numbers"},
        {R"({"objects": [{"tag": "x"}]})", "every object needs a non-empty \"name\""},
        {R"({"objects": [{"name": "a", "parent": "zz"}]})", "the parent 'zz' names no earlier object"},
        {R"({"objects": [{"template": "templates/none.json"}]})", "templates/none.json: cannot open the file"},
        {R"({"objects": [{"name": "a"})", "scene.json: not valid JSON"},
        {R"([1, 2, 3])", "scene.json: a scene file is a JSON object with an \"objects\" list"},
    };
    for (const Case& c : cases) {
        sl::LogCapture log;
        auto r = load(c.json);
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << "got: " << r.error();
    }
}

TEST_F(FilesTest, FailedLoadIsNotStartedAndHostileNestingIsRefused) {
    // A good scene first, so there is something that the failed load could wrongly replace.
    ASSERT_TRUE(load(R"({"objects": [{"name": "old", "components": [{"type": "Probe"}]}]})").ok());
    sl::LogCapture log;
    // The mistake sits in a field, deep enough that object 'new' has been read by then; it must
    // still not turn up in the running scene.
    EXPECT_FALSE(load(R"({"objects": [{"name": "new", "components": [{"type": "Probe", "fields": {"count": []}}]}]})").ok());
    EXPECT_NE(runtime_.scenes().find("old"), nullptr);
    EXPECT_EQ(runtime_.scenes().find("new"), nullptr);

    std::string deep = R"({"name": "x"})";
    // Wraps the object 200 times, giving 201 levels of well-formed JSON, so only the depth can be
    // refused.
    for (int i = 0; i < 200; ++i)
        deep = R"({"name": "x", "children": [)" + deep + "]}";
    auto r = load(R"({"objects": [)" + deep + "]}");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nested deeper"), std::string::npos);

    // A template that contains itself would expand for ever; the file is small and shallow, so
    // this needs a check of its own.
    write("templates/self.json", R"({"name": "loop", "children": [{"template": "templates/self.json"}]})");
    r = load(R"({"objects": [{"template": "templates/self.json"}]})");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("place itself"), std::string::npos);
}

TEST_F(FilesTest, TemplatesPlaceSpawnAndCloneWithReferencesInsideTheCopy) {
    // Paths in a template count from its own root: "Body" is its child and "." is the root itself.
    write("templates/bike.json", R"({"name": "Bike", "components": [
        {"type": "Probe", "fields": {"count": 5, "target": "Body", "point": "."}}],
      "children": [{"name": "Body"}]})");
    // The override key "." picks the template's root object, and the values there use scene paths
    // such as "Vehicles/Bike5/Body". The Probe under "components" is a second one added to the
    // bike, not a change to the first.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Vehicles", "children": [
          {"template": "templates/bike.json", "name": "Bike5", "active": false,
           "overrides": {".": {"Probe": {"count": 7, "list": ["Vehicles/Bike5/Body", "Level"]}}},
           "components": [{"type": "Probe", "fields": {"count": 9, "target": "Level"}}]}]},
        {"name": "Level"}]})")
                    .ok());
    runtime_.scenes().find("Vehicles")->findChild("Bike5")->setActive(true);
    sl::SceneObject* placed = runtime_.scenes().find("Vehicles/Bike5");
    ASSERT_NE(placed, nullptr);
    Probe* p = placed->findComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    // The hook saw the overridden 7 and not the template's 5, so overrides are applied before
    // onCreate.
    EXPECT_EQ(p->created, 7);
    // The template's "Body" leads to this placement's own child, though the bike now sits under
    // Vehicles with another name.
    EXPECT_EQ(p->target.get(), placed->findChild("Body"));
    EXPECT_EQ(p->point.get(), &placed->transform());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[1]->name(), "Level");
    // A component added by the placement comes after the template's own; its paths are the placing file's.
    auto probes = placed->findComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->count, 9);
    EXPECT_EQ(probes[1]->target.get(), runtime_.scenes().find("Level"));

    auto tpl = sl::Template::load("templates/bike.json");
    ASSERT_TRUE(tpl.ok());
    sl::Scene& scene = *runtime_.scenes().activeScene();
    sl::SceneObject* spawned = sl::spawn(**tpl, scene, {1, 2, 3}, sl::eulerToQuat({0, 90, 0}));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Bike(Clone)");
    EXPECT_EQ(spawned->transform().position(), glm::vec3(1, 2, 3));
    Probe* sp = spawned->findComponent<Probe>();
    // 5 again: the override made by the scene belongs to that placement and has not changed the
    // template.
    EXPECT_EQ(sp->created, 5);
    EXPECT_EQ(sp->target.get(), spawned->findChild("Body"));

    // Copies the live object rather than the template, so the overridden count of 7 comes along
    // and the name is built from Bike5.
    sl::SceneObject* copy = sl::cloneObject(*placed, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Bike5(Clone)");
    Probe* cp = copy->findComponent<Probe>();
    EXPECT_EQ(cp->count, 7);
    EXPECT_EQ(cp->target.get(), copy->findChild("Body")); // inside the copy: points at the copy's child
    EXPECT_EQ(cp->list[1].get(), p->list[1].get());        // outside: the same object
    EXPECT_EQ(cp->point.get(), &copy->transform());
}

} // namespace

namespace {

// Damaged or hostile files of every kind the loaders read are load errors that name the file; none of them
// ends the process, recurses without bound, reaches outside the assets or builds without limit.
TEST_F(FilesTest, HostileFilesAreLoadErrorsThatNameTheFile) {
    // The brackets balance, so the text is valid JSON and only its depth can be refused; a reader
    // that recursed once per bracket could run out of stack.
    const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
    // 1e400 is beyond the largest double, about 1.8e308.
    write("templates/huge.json", R"({"name": "t", "components": [{"type": "Probe", "fields": {"speed": 1e400}}]})");
    write("templates/deep.json", R"({"name": "t", "components": [{"type": "Probe", "fields": {"list": )" +
                                     deepArrays + "}}]}");
    write("templates/leaf.json", R"({"name": "leaf"})");
    // Each level places the next twenty times: 20^4 = 160,000 objects.
    for (int level = 3; level >= 0; --level) {
        // t0 places t1 twenty times and so on down to t3, which places the leaf: 20, 400, 8,000,
        // then 160,000. Every file is short and the nesting shallow, so only a count of the
        // objects built can stop it.
        std::string children;
        const std::string next = level == 3 ? "templates/leaf.json" : "templates/t" + std::to_string(level + 1) + ".json";
        for (int i = 0; i < 20; ++i)
            children += std::string(i ? ", " : "") + R"({"template": ")" + next + R"("})";
        write("templates/t" + std::to_string(level) + ".json", R"({"name": "t", "children": [)" + children + "]}");
    }
    const std::string longName(300, 'n');
    const std::string longText(100000, 's');
    // Some values would slip through a plain conversion. 4294967297 is 2^32 + 1 and cut to 32 bits
    // becomes 1, the valid mode Follow; 3e38 still fits in a float, so position and scale need
    // limits of their own.
    const struct {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"a number too large for a double", R"({"objects": [{"name": "a", "position": [0, 1e400, 0]}]})",
         "scene.json: not valid JSON"},
        {"the same in a template", R"({"objects": [{"template": "templates/huge.json"}]})", "templates/huge.json: not valid JSON"},
        {"100,000 nested lists in a template", R"({"objects": [{"template": "templates/deep.json"}]})",
         "templates/deep.json: objects and lists nested deeper than 128"},
        {"100,000 nested lists in a scene", R"({"objects": )" + deepArrays + "}", "scene.json: objects and lists nested deeper"},
        {"an integer past 64 bits", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}]})",
         "field 'count': the number 18446744073709551615 is out of range"},
        {"a layer past 64 bits", R"({"objects": [{"name": "a", "layer": 18446744073709551615}]})", "'layer' must be a whole number"},
        {"an enumeration past 32 bits", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"mode": 4294967297}}]}]})",
         "field 'mode': the number 4294967297 is out of range"},
        {"a template path out of the assets", R"({"objects": [{"template": "../templates/leaf.json"}]})",
         "is not a path inside the assets directory"},
        {"an absolute template path", R"({"objects": [{"template": "/etc/passwd"}]})", "is not a path inside the assets"},
        {"a name of 300 bytes", R"({"objects": [{"name": ")" + longName + R"("}]})", "is longer than 256 bytes"},
        {"a string of 100,000 bytes", R"({"objects": [{"name": "a", "tag": ")" + longText + R"("}]})",
         "scene.json: a string of 100000 bytes is longer than the 65536 allowed"},
        {"templates multiplying into 160,000 objects", R"({"objects": [{"template": "templates/t0.json"}]})",
         "more than 100000 objects"},
        {"a position far outside the world", R"({"objects": [{"name": "a", "position": [0, -3e38, 0]}]})",
         "of 'position' [x, y, z] is outside ±100000"},
        {"a scale of 3e38", R"({"objects": [{"name": "a", "scale": [3e38, 1, 1]}]})", "'scale' [x, y, z] is outside ±10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sl::LogCapture log;
        auto r = load(c.json);
        ASSERT_FALSE(r.ok());
        // Cut for the test output too, in case an error does quote a very long value.
        EXPECT_NE(r.error().find(c.message), std::string::npos) << "got: " << sl::logValue(r.error(), 300);
        // The inputs include a name of 300 bytes and a string of 100,000, which must not be copied
        // whole into the error.
        EXPECT_LT(r.error().size(), 1000u) << "a message quotes values cut short";
    }
}

TEST_F(FilesTest, DuplicateKeysAndZeroScalesLoadWithAWarning) {
    sl::LogCapture log;
    // One object covers both warnings. The scale has a zero, an ordinary 2 and a negative zero.
    ASSERT_TRUE(load(R"({"objects": [{"name": "a", "tag": "one", "tag": "two", "scale": [0, 2, -0.0]}]})").ok());
    const sl::SceneObject* a = runtime_.scenes().find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "two") << "the later value wins, as before";
    EXPECT_TRUE(log.contains("scene.json: key \"tag\" appears twice", "data"));
    EXPECT_TRUE(log.contains("scene.json: object 'a': 'scale' 0 is too close to 0", "data"));
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1e-4f);
    // The sign of -0.0 survives: the replacement is the same small size but negative.
    EXPECT_FLOAT_EQ(a->transform().localScale().z, -1e-4f);
}

TEST_F(FilesTest, BuildListRefusesPathsOutOfTheAssetsAndBadNumbers) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"scenes": [{"name": "A", "file": "../../etc/passwd"}]})", "list.json: entry 0: \"../../etc/passwd\" is not a path inside"},
        {R"({"scenes": [{"name": "A", "file": "scenes/a.json", "index": 1e400}]})", "list.json: not valid JSON"},
        {R"({"scenes": [{"name": "", "file": "scenes/a.json"}]})", "list.json: entry 0: the scene name"},
    };
    for (const auto& c : cases) {
        write("list.json", c.json);
        // A fresh manager for each case, so no entry from an earlier list can affect the result.
        sl::SceneManager scenes;
        auto r = sl::loadBuildList(scenes, "list.json");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << "got: " << r.error();
    }
}

} // namespace
