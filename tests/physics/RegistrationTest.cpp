// The physics components as scene files configure them: every field by its name, records for the spring,
// the friction curves and the material, and errors for what does not fit.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Runtime.h"

namespace {

// The tests write scene files as JSON text, load them with loadSceneJson and look at what comes
// out: component values read back through their getters when the load succeeds, or the error and
// log text when it does not. The physics types are registered once in the global registry, which
// all tests here share and which must be filled before the first load. The first test loads into
// the fixture's scene, while the table-driven ones build a new scene for each case so that a
// failed load cannot affect the next.
class Registration : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. Scene files name components
    // by strings such as "RigidBody", so the registry has to know them before anything is loaded.
    static void SetUpTestSuite() { sl::registerPhysicsTypes(sl::TypeRegistry::global()); }
    // Members are constructed in order and destroyed in reverse, so the runtime exists before the
    // scene and outlives it.
    sl::Runtime runtime;
    sl::Scene scene{"file", 0};
};

TEST_F(Registration, SceneJsonConfiguresBodiesCollidersAndWheels) {
    const sl::Json doc = sl::Json::parse(R"({ "objects": [
      { "name": "bike", "position": [0, 1, 0],
        "components": [
          { "type": "RigidBody", "fields": { "mass": 180, "drag": 0.1, "angularDrag": 2, "interpolate": true,
              "maxAngularVelocity": 14, "automaticCenterOfMass": false, "centerOfMass": [0, -0.3, 0.1],
              "freezeRotationY": true } },
          { "type": "BoxCollider", "fields": { "size": [0.3, 0.5, 1.6], "center": [0, 0.1, 0],
              "material": { "name": "rubber", "friction": 1.1, "bounciness": 0.2 } } },
          { "type": "CapsuleCollider", "fields": { "radius": 0.2, "height": 1.2, "direction": 2, "isTrigger": true } } ],
        "children": [
          { "name": "coll_front_wheel", "position": [0, -0.2, 0.7],
            "components": [ { "type": "WheelCollider", "fields": {
              "radius": 0.32, "suspensionDistance": 0.15,
              "suspensionSpring": { "spring": 22000, "damper": 2500, "targetPosition": 0.3 },
              "forwardFriction": { "extremumSlip": 0.3, "stiffness": 1.4 },
              "sidewaysFriction": { "asymptoteValue": 0.6, "stiffness": 0.9 },
              "forceAppPointDistance": 0.1, "subStepsBelow": 4 } } ] },
          { "name": "track", "components": [ { "type": "MeshCollider", "fields": {
              "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 2] } } ] } ] } ] })");
    ASSERT_TRUE(sl::loadSceneJson(scene, doc, "bike.json"));
    sl::SceneObject* bike = scene.find("bike");
    // ASSERT rather than EXPECT, because a null pointer here would be dereferenced just below.
    ASSERT_TRUE(bike);
    auto* rb = bike->findComponent<sl::RigidBody>();
    ASSERT_TRUE(rb);
    // 180 is exact in a float and can be compared with EXPECT_EQ; 0.1 is not, so the drag check
    // allows a few units of rounding.
    EXPECT_EQ(rb->mass(), 180.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.1f);
    EXPECT_TRUE(rb->interpolate());
    EXPECT_EQ(rb->maxAngularVelocity(), 14.0f);
    // An exact comparison: the loader has to round -0.3 and 0.1 to the same floats as the compiler
    // does for the literals.
    EXPECT_EQ(rb->centerOfMass(), glm::vec3(0, -0.3f, 0.1f));
    // The file has one flag per axis, and these are gathered into one vector; the two axes it does
    // not mention stay free.
    EXPECT_EQ(rb->frozenRotation(), glm::bvec3(false, true, false));
    auto* box = bike->findComponent<sl::BoxCollider>();
    EXPECT_EQ(box->size(), glm::vec3(0.3f, 0.5f, 1.6f));
    EXPECT_EQ(box->material().name, "rubber");
    EXPECT_FLOAT_EQ(box->material().friction, 1.1f);
    EXPECT_TRUE(bike->findComponent<sl::CapsuleCollider>()->isTrigger());
    EXPECT_EQ(bike->findComponent<sl::CapsuleCollider>()->direction(), 2);
    auto* wheel = bike->findChild("coll_front_wheel")->findComponent<sl::WheelCollider>();
    ASSERT_TRUE(wheel);
    EXPECT_FLOAT_EQ(wheel->radius(), 0.32f);
    EXPECT_EQ(wheel->suspensionSpring().spring, 22000.0f);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring().targetPosition, 0.3f);
    // A record may be partial: the file gives only extremumSlip and stiffness for this curve, and
    // the keys it leaves out must keep their values instead of becoming zero.
    EXPECT_FLOAT_EQ(wheel->forwardFriction().extremumSlip, 0.3f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction().extremumValue, 1.0f); // left out: the default
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction().asymptoteValue, 0.6f);
    EXPECT_FLOAT_EQ(wheel->forceAppPointDistance(), 0.1f);
    EXPECT_EQ(bike->findChild("track")->findComponent<sl::MeshCollider>()->indices().size(), 3u);
}

TEST_F(Registration, WrongFieldsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* mention;
    };
    // Three kinds of mistake: a wrong value type, a wrong type inside a nested record, and a field
    // name that does not exist.
    const Case cases[] = {
        {R"({ "type": "RigidBody", "fields": { "mass": "heavy" } })", "mass"},
        {R"({ "type": "WheelCollider", "fields": { "suspensionSpring": { "spring": true } } })", "spring"},
        {R"({ "type": "BoxCollider", "fields": { "sise": [1, 1, 1] } })", "sise"},
    };
    for (const Case& c : cases) {
        sl::Scene s{"bad", 0};
        // Each row is only a component, so it is wrapped in the smallest scene that can hold it.
        // The std::string is needed because two character pointers cannot be joined with +.
        const sl::Json doc = sl::Json::parse(std::string(R"({ "objects": [ { "name": "o", "components": [ )") +
                                             c.fields + " ] } ] }");
        const auto r = sl::loadSceneJson(s, doc, "bad.json");
        ASSERT_FALSE(r) << c.mention;
        // The search is case-sensitive, so in the second row "suspensionSpring" alone does not
        // satisfy it; the error has to name the inner "spring" key.
        EXPECT_NE(r.error().find(c.mention), std::string::npos) << r.error();
        EXPECT_NE(r.error().find("bad.json"), std::string::npos) << r.error();
    }
}

// Values with a physical meaning have ranges: outside them a file does not load (the error names the file,
// the object and the field), except where the range is a convention, which is clamped with a warning.
TEST_F(Registration, PhysicalValuesOutsideTheirRangesAreRefusedOrClamped) {
    // The expected texts are parts of the error, some with the value and range, some with just the
    // field. The first shows 3.00000001e+38 because 3e38 is printed as its nearest float, with
    // nine digits. "entry 1" counts from zero: the second vertex is the one out of range.
    const struct {
        const char* component;
        const char* message; // "" when it loads with a warning
    } cases[] = {
        {R"({ "type": "RigidBody", "fields": { "mass": 3e38 } })", "field 'mass': the value 3.00000001e+38 is outside 0.001 ... 10000000 (kg)"},
        {R"({ "type": "RigidBody", "fields": { "mass": 9223372036854775808 } })", "field 'mass': the value"},
        {R"({ "type": "RigidBody", "fields": { "mass": 0 } })", "field 'mass'"},
        {R"({ "type": "BoxCollider", "fields": { "center": [0, -2147483648, 0] } })", "field 'center': the value"},
        {R"({ "type": "WheelCollider", "fields": { "suspensionDistance": -3e38 } })", "field 'suspensionDistance'"},
        {R"({ "type": "MeshCollider", "fields": { "vertices": [[0, 0, 0], [1e9, 0, 0], [0, 0, 1]] } })", "field 'vertices': entry 1"},
        {R"({ "type": "WheelCollider", "fields": { "suspensionSpring": { "targetPosition": 1.5 } } })", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // Created anew for each case and before the load, so a warning found in it comes from this
        // case.
        sl::LogCapture log;
        sl::Scene s{"bad", 0};
        const sl::Json doc = sl::Json::parse(std::string(R"({ "objects": [ { "name": "o", "components": [ )") +
                                             c.component + " ] } ] }");
        const auto r = sl::loadSceneJson(s, doc, "bad.json");
        // Tests the first character: an empty message starts with the terminating zero and selects
        // the branch where the load must succeed.
        if (*c.message) {
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
            // Checked apart from the field text, so the error must give both the place (file and
            // object) and the cause.
            EXPECT_NE(r.error().find("bad.json: object 'o'"), std::string::npos) << r.error();
        } else {
            ASSERT_TRUE(r) << r.error();
            // The warning gives the full path down to the nested field and the value used instead:
            // 1.5 is cut to the upper bound 1.
            EXPECT_TRUE(log.contains("bad.json: object 'o': component 'WheelCollider': field 'suspensionSpring': field 'targetPosition': "
                                     "the value 1.5 is outside 0 ... 1; 1 is used", "data"));
        }
    }
}

} // namespace
