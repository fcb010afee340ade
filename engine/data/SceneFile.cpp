/*
 * Turns scene and template JSON into live objects, and clones or saves existing ones. Loading
 * takes two passes: Builder::buildObject() makes the objects and components and queues their field
 * values, then readFields() reads the queue, so a field may name an object further down the file.
 * Placed templates and models get a Frame of their own, from which their paths resolve.
 * loadSceneJson() and spawn() drive the Builder; cloneObject() copies live objects in two passes
 * as well, without JSON. installDataServices() hooks the loader into a Runtime.
 */
#include "engine/data/SceneFile.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"

namespace sl {
namespace {

constexpr int kMaxDepth = 64;          // nesting of objects and templates in one file
constexpr int kMaxTemplateNesting = 8; // templates placing templates

// Holds the one placer that 'model' entries use; it stays empty until setModelPlacer() is called,
// and placeTemplate() tests for that. As a function-local static it exists before its first use,
// whatever the order of static initialisation.
ModelPlacer& modelPlacer() {
    static ModelPlacer placer;
    return placer;
}

// Limits of one load (a scene file, or one spawned template, with every template it places).
constexpr size_t kMaxNameBytes = 256;     // object names, tags and paths
constexpr size_t kMaxObjects = 100000;    // objects built by one load; templates placing templates multiply

Result<Json> readJsonFile(const std::string& assetPath) { return readAssetJson(assetPath); }

// Checks a name-like string of the file (name, tag, path) for its length.
Result<void> checkName(const Json& value, const char* what) {
    if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxNameBytes)
        return makeError(std::string(what) + " \"" + logValue(value.get_ref<const std::string&>()) +
                         "\" is longer than " + std::to_string(kMaxNameBytes) + " bytes");
    return {};
}

// One tree being built: a scene file, or a template placed in it (paths resolve from `root`, or from the
// file's roots when `root` is null).
struct Frame {
    std::string file;
    SceneObject* root = nullptr;
    // Set for frame 0 of a scene file, whose paths begin with a root's name, such as 'Car/Wheel'.
    // Paths of a finished template or model begin below its root instead, so the same wheel is
    // 'Wheel' there.
    const std::vector<SceneObject*>* fileRoots = nullptr;
};

// A field value waiting for readFields(). The pointers lead to the component, the registered field
// and the JSON value, and these must stay in place until the queue is read. The frame is kept as
// an index because the frames vector may reallocate as templates are placed.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    std::string where; // "file: object 'path': component 'Type'"
    size_t frame;      // index into Builder::frames
};

class Builder {
public:
    Builder(Scene& scene, std::string file) : scene_(scene) {
        // Frame 0 points at this builder's own roots member, so a Builder must not be copied or
        // moved.
        frames.push_back(Frame{std::move(file), nullptr, &roots});
    }

    // Builds one object entry (and its subtree) under `parent` within frame `f`.
    Result<SceneObject*> buildObject(const Json& j, Transform* parent, size_t f, int depth) {
        const std::string file = frames[f].file; // a copy: frames grows while templates are placed
        if (depth > kMaxDepth)
            return makeError(file + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (!j.is_object())
            return makeError(file + ": an object entry must be a JSON object, found " + detail::describe(j));
        const std::string label = j.contains("name") && j["name"].is_string()
                                      ? logValue(j["name"].get_ref<const std::string&>())
                                      : std::string("<unnamed>");
        // Puts the file and object path before a message: under a parent whose path is 'Car', the
        // label 'Wheel' reads 'Car/Wheel'. parent is captured by reference, so messages after a
        // 'parent' key has been resolved show the new parent.
        auto fail = [&](const std::string& msg) -> Error {
            const std::string path = parent ? parent->object().path() + "/" + label : label;
            return makeError(file + ": object '" + path + "': " + msg);
        };

        // Unknown keys are refused, so a misspelt key is reported instead of being ignored.
        // Template and model entries take no 'children', since their tree comes from the placed
        // file; 'attach' and 'overrides' change that tree instead.
        static const std::unordered_set<std::string> objectKeys{
            "name", "tag", "layer", "active", "position", "rotation", "scale", "parent", "components", "children"};
        static const std::unordered_set<std::string> templateKeys{
            "template", "name", "tag", "layer", "active", "position", "rotation", "scale", "parent", "overrides",
            "components", "attach"};
        static const std::unordered_set<std::string> modelKeys{
            "model", "name", "tag", "layer", "active", "position", "rotation", "scale", "parent", "overrides",
            "components", "attach"};
        const bool isModel = j.contains("model");
        if (isModel && j.contains("template"))
            return fail("an entry places either a \"template\" or a \"model\", not both");
        const bool isTemplate = isModel || j.contains("template");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!(isModel ? modelKeys : isTemplate ? templateKeys : objectKeys).count(it.key()))
                return fail("unknown key '" + logValue(it.key()) + "'");
        // Length only; a value that is not a string passes here and is refused where its key is
        // read.
        for (const char* key : {"name", "tag", "parent"})
            if (auto it = j.find(key); it != j.end())
                if (auto r = checkName(*it, key); !r)
                    return fail(r.error());
        // Counts entries, not only new objects: a placed template of 3 plain objects adds 4, the
        // placing entry and its own 3, while a model adds 1 however large its tree is.
        if (++objectCount_ > kMaxObjects)
            return fail("the load builds more than " + std::to_string(kMaxObjects) +
                        " objects (templates placing templates?)");

        if (auto it = j.find("parent"); it != j.end()) {
            if (!it->is_string())
                return fail("'parent' must be an object path");
            // Only objects already built can be found, so the parent must come earlier in the
            // file. It replaces the enclosing object as parent, also for an entry inside
            // 'children'.
            SceneObject* p = resolve(it->get<std::string>(), f);
            if (!p)
                return fail("the parent '" + logValue(it->get<std::string>()) + "' names no earlier object in the file");
            parent = &p->transform();
        }

        SceneObject* object = nullptr;
        if (isTemplate) {
            auto placed = placeTemplate(j, parent, f, depth, fail);
            if (!placed)
                return makeError(placed.error());
            object = *placed;
        } else {
            if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
                return fail("every object needs a non-empty \"name\"");
            object = &scene_.createObject(j["name"].get<std::string>(), parent);
            // Only frame 0 fills roots here. A template's top object is built in a later frame and
            // is added by placeTemplate() in the outermost placement, so it is listed once.
            if (!parent && f == 0)
                roots.push_back(object);
        }
        // For a template or model this runs after the tree is built, so keys of the placing entry
        // replace what the template set; keys left out keep the template's values.
        if (auto r = applyCommon(*object, j, isTemplate, file); !r)
            return fail(r.error());

        // A placed template may add components of its own to the copy's root (a level's components on a vehicle).
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array())
                return fail("'components' must be a list");
            for (const Json& cj : *it)
                if (auto r = addComponent(*object, cj, f); !r)
                    return fail(r.error());
        }
        if (!isTemplate) {
            if (auto it = j.find("children"); it != j.end()) {
                if (!it->is_array())
                    return fail("'children' must be a list");
                for (const Json& child : *it) {
                    auto r = buildObject(child, &object->transform(), f, depth + 1);
                    // Errors from a child already name the file and the object, so they are passed
                    // up without fail(), which would add a second prefix.
                    if (!r)
                        return makeError(r.error());
                }
            }
        }
        return object;
    }

    // Reads every field once all objects exist (references may point forward).
    Result<void> readFields() {
        // The order of the queue decides which value stays when a field is queued twice. A
        // template that sets a field to 5 and an override of 9 are read in that order, so 9 is
        // written last. The first error stops the reading, with the earlier fields already read.
        for (const PendingField& p : pending) {
            ReadContext ctx;
            ctx.resolve = [this, &p](std::string_view path) { return resolve(path, p.frame); };
            ctx.warn = [&p](const std::string& message) {
                SL_LOG_WARN("data", p.where << ": field '" << p.field->name << "': " << message);
            };
            if (auto r = p.field->read(p.component, *p.value, ctx); !r)
                return makeError(p.where + ": field '" + p.field->name + "': " + r.error());
        }
        return {};
    }

    std::vector<SceneObject*> roots;
    std::vector<Frame> frames;
    std::vector<PendingField> pending;

private:
    // Finds an object by path, or returns null. In a tree frame '.' is the root itself and other
    // paths go down from it; in a file frame the first segment picks a root by name and the rest
    // is searched below it.
    SceneObject* resolve(std::string_view path, size_t f) const {
        const Frame& frame = frames[f];
        if (frame.root) {
            if (path == ".")
                return frame.root;
            Transform* t = frame.root->transform().find(path);
            return t ? &t->object() : nullptr;
        }
        // Neither pointer is set while a placed tree is still being built, so no path resolves in
        // it yet.
        if (!frame.fileRoots)
            return nullptr;
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // Roots may share a name: a bare name gives the first one, while 'Car/Wheel' goes on to
        // the next 'Car' if the first has no 'Wheel'.
        for (SceneObject* r : *frame.fileRoots)
            if (r->name() == first) {
                if (slash == std::string_view::npos)
                    return r;
                if (Transform* t = r->transform().find(path.substr(slash + 1)))
                    return &t->object();
            }
        return nullptr;
    }

    // Reads a vector of the transform and checks each number against ±`limit`.
    static Result<void> readTransformVector(const Json& j, glm::vec3& v, const char* what, float limit) {
        if (auto r = detail::readFloats(j, &v[0], 3, what); !r)
            return r;
        for (int i = 0; i < 3; ++i)
            if (std::abs(v[i]) > limit)
                return makeError(std::string("the value ") + detail::numberText(v[i]) + " of " + what +
                                 " is outside ±" + detail::numberText(limit));
        return {};
    }

    // Sets what plain objects and placed trees have in common; a key that is absent changes
    // nothing. For a plain object 'name' was already used by createObject(), so it is read here
    // only for placements.
    Result<void> applyCommon(SceneObject& o, const Json& j, bool isTemplate, const std::string& file) {
        // Positions within 100 km and scales up to 10,000 keep every world pose in float precision. A scale
        // of (nearly) 0 is inverted when children are placed and when colliders are sized, so it is raised to
        // kMinScale, keeping its sign: files with objects shrunk to nothing still load.
        constexpr float kMaxPosition = 1e5f; // m
        constexpr float kMaxRotation = 1e5f; // degrees
        constexpr float kMaxScale = 1e4f;
        constexpr float kMinScale = 1e-4f;
        if (auto it = j.find("name"); it != j.end() && isTemplate) {
            if (!it->is_string() || it->get<std::string>().empty())
                return makeError("'name' must be a non-empty string");
            o.setName(it->get<std::string>());
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string())
                return makeError("'tag' must be a string");
            o.setTag(it->get<std::string>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Read unsigned first: a number past the signed range would wrap to a negative one.
            if (!it->is_number_integer() || (it->is_number_unsigned() ? it->get<uint64_t>() > 31
                                                                      : it->get<long long>() < 0 || it->get<long long>() > 31))
                return makeError("'layer' must be a whole number from 0 to 31");
            o.setLayer(it->get<int>());
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean())
                return makeError("'active' must be true or false");
            o.setActive(it->get<bool>());
        }
        glm::vec3 v;
        if (auto it = j.find("position"); it != j.end()) {
            if (auto r = readTransformVector(*it, v, "'position' [x, y, z]", kMaxPosition); !r)
                return r;
            o.transform().setLocalPosition(v);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            if (auto r = readTransformVector(*it, v, "'rotation' Euler degrees [x, y, z]", kMaxRotation); !r)
                return r;
            o.transform().setLocalEulerAngles(v);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            if (auto r = readTransformVector(*it, v, "'scale' [x, y, z]", kMaxScale); !r)
                return r;
            for (int i = 0; i < 3; ++i)
                if (std::abs(v[i]) < kMinScale) {
                    SL_LOG_WARN("data", file << ": object '" << o.path() << "': 'scale' " << detail::numberText(v[i])
                                             << " is too close to 0 to be inverted; " << kMinScale << " is used");
                    // signbit also tells -0.0 from 0.0. A scale of [0, -0.00001, 2] becomes
                    // [0.0001, -0.0001, 2].
                    v[i] = std::signbit(v[i]) ? -kMinScale : kMinScale;
                }
            o.transform().setLocalScale(v);
        }
        return {};
    }

    Result<void> addComponent(SceneObject& o, const Json& cj, size_t f) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            return makeError("a component entry needs a \"type\" string");
        const std::string type = logValue(cj["type"].get<std::string>());
        for (auto it = cj.begin(); it != cj.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                return makeError("component '" + type + "': unknown key '" + logValue(it.key()) + "'");
        const TypeInfo* info = TypeRegistry::global().find(cj["type"].get_ref<const std::string&>());
        if (!info)
            return makeError("unknown component type '" + type + "'");
        auto component = TypeRegistry::global().create(info->name);
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (!it->is_boolean())
                return makeError("component '" + type + "': 'enabled' must be true or false");
            // Set before the component joins the object, so it arrives with its enabled state
            // already in place.
            component->setEnabled(it->get<bool>());
        }
        // The object takes ownership; the reference c goes into the queue and is used again in
        // readFields().
        Component& c = o.addComponent(std::move(component));
        if (auto it = cj.find("fields"); it != cj.end())
            if (auto r = queueFields(c, *info, *it, f, o); !r)
                return r;
        return {};
    }

    // Checks field names at once but leaves values for readFields(). f is the frame in which paths
    // in these values are resolved, which need not be the frame that built the component:
    // 'overrides' pass the placing file's frame.
    Result<void> queueFields(Component& c, const TypeInfo& info, const Json& fields, size_t f, SceneObject& o) {
        if (!fields.is_object())
            return makeError("component '" + info.name + "': 'fields' must be an object");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* field = info.findField(it.key());
            if (!field)
                return makeError("component '" + info.name + "': unknown field '" + logValue(it.key()) + "'");
            pending.push_back(PendingField{&c, field, &it.value(),
                                           frames[f].file + ": object '" + o.path() + "': component '" + info.name + "'",
                                           f});
        }
        return {};
    }

    // Errors of the placement itself go through `fail` (naming the placing object); errors inside the template
    // come back already naming the template file and its object.
    Result<SceneObject*> placeTemplate(const Json& j, Transform* parent, size_t f, int depth,
                                       const std::function<Error(const std::string&)>& fail) {
        const bool isModel = j.contains("model");
        const char* key = isModel ? "model" : "template";
        if (!j[key].is_string())
            return fail(std::string("'") + key + "' must be a file path");
        const std::string path = j[key].get<std::string>();
        if (!isAssetPath(path))
            return fail(std::string("'") + key + "' \"" + logValue(path) + "\" is not a path inside the assets directory");
        // The index the new frame will get. It is fixed before the tree is built, because
        // templates inside this one add further frames behind it.
        const size_t tf = frames.size();
        Result<SceneObject*> built = static_cast<SceneObject*>(nullptr);
        if (isModel) {
            if (!modelPlacer())
                return fail("models cannot be placed: the model loader is not installed");
            frames.push_back(Frame{path, nullptr, nullptr});
            built = modelPlacer()(scene_, path, parent);
            if (!built)
                return fail(built.error());
        } else {
            // Refuses a template that places itself, directly or through others, before the
            // recursion runs deep. The count starts at 0, so 8 nested placements pass and the
            // ninth is refused.
            if (templateDepth_ >= kMaxTemplateNesting)
                return fail("templates nested deeper than " + std::to_string(kMaxTemplateNesting) +
                            " levels (does '" + path + "' place itself?)");
            auto tpl = Template::load(path);
            if (!tpl)
                return fail(tpl.error());
            templates_.push_back(*tpl); // keeps the JSON alive while fields are pending
            ++templateDepth_;
            frames.push_back(Frame{path, nullptr, nullptr});
            // The tree is built straight under parent, one level deeper, so kMaxDepth counts
            // nesting across template files as well.
            built = buildObject((*tpl)->root(), parent, tf, depth + 1);
            --templateDepth_;
            if (!built)
                return makeError(built.error());
        }
        // From here paths resolve inside the placed tree. 'overrides' and 'attach' below need
        // this, and so do the template's own fields, which wait in the queue.
        frames[tf].root = *built;
        if (!parent && f == 0)
            roots.push_back(*built);
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!it->is_object())
                return fail("'overrides' must be an object of child paths");
            for (auto ot = it->begin(); ot != it->end(); ++ot) {
                SceneObject* target = ot.key().empty() || ot.key() == "." ? *built
                                                                         : resolve(ot.key(), tf);
                if (!target)
                    return fail("override: the template has no object '" + logValue(ot.key()) + "'");
                if (!ot.value().is_object())
                    return fail("override '" + logValue(ot.key()) + "': expected an object of component types");
                for (auto ct = ot.value().begin(); ct != ot.value().end(); ++ct) {
                    const TypeInfo* info = TypeRegistry::global().find(ct.key());
                    if (!info)
                        return fail("override '" + logValue(ot.key()) + "': unknown component type '" +
                                    logValue(ct.key()) + "'");
                    Component* c = nullptr;
                    // Compares the exact dynamic type, so a derived class does not match, and with
                    // two components of one type the first is changed.
                    for (const auto& cand : target->components())
                        if (std::type_index(typeid(*cand)) == info->type) {
                            c = cand.get();
                            break;
                        }
                    if (!c)
                        return fail("override '" + logValue(ot.key()) + "': the object has no '" + ct.key() + "'");
                    // Queued with f, so references in an override are paths of the placing file
                    // and can name objects outside the template. Queued after the template's own
                    // fields, they are read later and win.
                    if (auto r = queueFields(*c, *info, ct.value(), f, *target); !r)
                        return fail(r.error());
                }
            }
        }
        // Components added to objects inside the placed tree (a ragdoll's bodies and joints on a model's bones);
        // paths in their fields name objects of the placed tree, as inside a template.
        if (auto it = j.find("attach"); it != j.end()) {
            if (!it->is_object())
                return fail("'attach' must be an object of child paths and component lists");
            for (auto at = it->begin(); at != it->end(); ++at) {
                SceneObject* target = at.key().empty() || at.key() == "." ? *built : resolve(at.key(), tf);
                if (!target)
                    return fail("attach: the placed tree has no object '" + at.key() + "'");
                if (!at.value().is_array())
                    return fail("attach '" + at.key() + "': expected a list of components");
                for (const Json& cj : at.value())
                    if (auto r = addComponent(*target, cj, tf); !r)
                        return fail("attach '" + at.key() + "': " + r.error());
            }
        }
        return *built;
    }

    Scene& scene_;
    int templateDepth_ = 0;
    size_t objectCount_ = 0;
    std::vector<std::shared_ptr<const Template>> templates_;
};

// Templates already read, by asset path. Entries are not removed, so a file changed on disk after
// its first load is not read again.
std::unordered_map<std::string, std::shared_ptr<const Template>>& templateCache() {
    static std::unordered_map<std::string, std::shared_ptr<const Template>> cache;
    return cache;
}

// Destroys whatever a failed build left in a running scene.
void discard(Scene& scene, SceneObject* root) {
    if (root)
        scene.destroy(*root);
}

} // namespace

Result<void> loadSceneJson(Scene& scene, const Json& document, const std::string& fileName) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        return makeError(fileName + ": a scene file is a JSON object with an \"objects\" list");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            return makeError(fileName + ": unknown key '" + it.key() + "' at the top of the scene file");
    Scene::BuildScope scope(scene);
    Builder builder(scene, fileName);
    // Entries are built in list order, at the top level and in frame 0. document must outlive
    // readFields(), since the queued values point into it.
    for (const Json& o : document["objects"]) {
        auto r = builder.buildObject(o, nullptr, 0, 0);
        if (!r)
            return makeError(r.error());
    }
    return builder.readFields();
}

Result<void> loadSceneFile(Scene& scene, const std::string& assetPath) {
    auto doc = readJsonFile(assetPath);
    if (!doc)
        return makeError(doc.error());
    return loadSceneJson(scene, *doc, assetPath);
}

// Checks only that the document is an object; keys and values are checked when the template is
// built. The document is copied, so the caller's may go away.
Result<std::shared_ptr<const Template>> Template::fromJson(const Json& document, const std::string& fileName) {
    if (!document.is_object())
        return makeError(fileName + ": a template file is one object entry (a JSON object)");
    auto t = std::make_shared<Template>();
    t->fileName_ = fileName;
    t->root_ = document;
    return std::shared_ptr<const Template>(std::move(t));
}

// Returns the shared copy for a path read before. A failed load is not stored, so the next call
// tries the file again.
Result<std::shared_ptr<const Template>> Template::load(const std::string& assetPath) {
    // Everything runs on the main thread: the cache needs no lock.
    if (auto it = templateCache().find(assetPath); it != templateCache().end())
        return it->second;
    auto doc = readJsonFile(assetPath);
    if (!doc)
        return makeError(doc.error());
    auto t = fromJson(*doc, assetPath);
    if (!t)
        return t;
    templateCache()[assetPath] = *t;
    return t;
}

// Builds one copy of a template in a running scene. A failure is logged and gives null, not an
// error value, so the caller must test the result.
SceneObject* spawn(const Template& source, Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent) {
    SceneObject* root = nullptr;
    {
        Scene::BuildScope scope(scene);
        Builder builder(scene, source.fileName());
        builder.frames[0].root = nullptr;
        auto built = builder.buildObject(source.root(), parent, 0, 0);
        if (!built) {
            SL_LOG_ERROR("data", "spawn failed: " << built.error());
            return nullptr;
        }
        root = *built;
        // While the tree was built, paths went through fileRoots; now frame 0 becomes a tree
        // frame, so '.' in a field means the new root and other paths start below it. This must
        // happen before readFields().
        builder.frames[0].root = root;
        builder.frames[0].fileRoots = nullptr;
        if (auto r = builder.readFields(); !r) {
            SL_LOG_ERROR("data", "spawn failed: " << r.error());
            discard(scene, root);
            return nullptr;
        }
        root->setName(root->name() + "(Clone)");
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    // Comes last: by now the fields are read, the pose is set and the build scope has closed.
    scene.bringToLife(*root);
    return root;
}

namespace {
// First pass of a clone: copies objects, their settings and freshly made components, depth first.
// It records each object and component pair but copies no fields, since a field may refer to an
// object whose copy does not exist yet.
SceneObject& copyTree(Scene& scene, const SceneObject& original, Transform* parent,
                      std::unordered_map<SceneObject*, SceneObject*>& map,
                      std::vector<std::pair<const Component*, Component*>>& comps) {
    SceneObject& copy = scene.createObject(original.name(), parent);
    map[const_cast<SceneObject*>(&original)] = &copy;
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    copy.setActive(original.activeSelf());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    for (const auto& c : original.components()) {
        if (c->destroyed())
            continue;
        const TypeInfo* info = TypeRegistry::global().typeOf(*c);
        if (!info) {
            SL_LOG_WARN("data", "clone of '" << original.path() << "': a component of an unregistered type is left out");
            continue;
        }
        auto made = info->create();
        made->setTypeName(info->name);
        made->setEnabled(c->enabled());
        comps.emplace_back(c.get(), &copy.addComponent(std::move(made)));
    }
    for (Transform* child : original.transform().children())
        copyTree(scene, child->object(), &copy.transform(), map, comps);
    return copy;
}
} // namespace

SceneObject* cloneObject(SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    // The copy goes into the parent's scene, which can differ from the original's.
    Scene& scene = parent ? parent->object().scene() : original.scene();
    SceneObject* root = nullptr;
    {
        Scene::BuildScope scope(scene);
        std::unordered_map<SceneObject*, SceneObject*> map;
        std::vector<std::pair<const Component*, Component*>> comps;
        root = &copyTree(scene, original, parent, map, comps);
        CopyContext ctx;
        ctx.remap = [&map](SceneObject* o) -> SceneObject* {
            if (!o)
                return nullptr;
            // A reference inside the copied tree moves to the copy, while one to an object outside
            // it stays: a clone of 'Car' refers to its own 'Wheel' but to the same 'Road'.
            auto it = map.find(o);
            return it == map.end() ? o : it->second;
        };
        for (auto& [from, to] : comps)
            if (const TypeInfo* info = TypeRegistry::global().typeOf(*from))
                for (const FieldInfo& f : info->fields)
                    f.copy(from, to, ctx);
        root->setName(original.name() + "(Clone)");
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    scene.bringToLife(*root);
    return root;
}

// Writes an object and its subtree in the form buildObject() reads. Placed templates are written
// out as plain objects, with no 'template' key, and the pose is the local one. Destroyed and
// unregistered components are left out.
Json saveObject(const SceneObject& root) {
    WriteContext ctx;
    ctx.pathOf = [](const SceneObject& o) { return o.path(); };
    Json j = Json::object();
    j["name"] = root.name();
    j["tag"] = root.tag();
    j["layer"] = root.layer();
    j["active"] = root.activeSelf();
    const Transform& t = root.transform();
    j["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    const glm::vec3 e = t.localEulerAngles();
    j["rotation"] = {e.x, e.y, e.z};
    j["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    Json comps = Json::array();
    for (const auto& c : root.components()) {
        if (c->destroyed())
            continue;
        const TypeInfo* info = TypeRegistry::global().typeOf(*c);
        if (!info)
            continue;
        // Each inner pair starts with a string, so the JSON library makes an object of it, not a
        // list of lists.
        Json cj = {{"type", info->name}, {"enabled", c->enabled()}};
        Json fields = Json::object();
        for (const FieldInfo& f : info->fields)
            fields[f.name] = f.write(c.get(), ctx);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : t.children())
        children.push_back(saveObject(child->object()));
    j["children"] = std::move(children);
    return j;
}

// Replaces the placer for later loads; an empty one makes 'model' entries fail with an error.
void setModelPlacer(ModelPlacer placer) { modelPlacer() = std::move(placer); }

// Connects the type registry and the scene loader to the runtime. The lambdas capture nothing, so
// they can outlive this call; the loader uses the entry's file, not its name.
void installDataServices(Runtime& runtime) {
    runtime.setMethodCaller([](Component& c, std::string_view method, const MethodArg& arg) {
        return TypeRegistry::global().call(c, method, arg);
    });
    runtime.scenes().setLoader([](Scene& scene, const SceneEntry& entry) { return loadSceneFile(scene, entry.file); });
}

} // namespace sl
