/*
 * Maps C++ types to descriptions that data can use: component types are found by name or by
 * std::type_index, records and enums by std::type_index. Through these descriptions a component is
 * created from its type name, or one of its methods is called by name with a variant argument. The
 * second half moves values between JSON and fields. Failures there travel back as error text, and
 * readRecord puts the field's name in front at each level. References between objects are stored
 * as paths and turned into pointers by callbacks in the read and write contexts.
 */
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace sl {

TypeRegistry& TypeRegistry::global() {
    // Built on the first call, so registration code that runs during static initialisation still
    // finds a constructed registry.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::addType(std::string name, std::type_index type) {
    SL_ASSERT(!byName_.count(name), "a component type registers once: look for a second register call for it");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // Both lookup maps and the returned reference point at the heap object, which stays in place
    // when types_ grows and moves its unique_ptrs.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // The key has to come from raw->name, because the name parameter was moved from above.
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return *raw;
}

RecordInfo& TypeRegistry::addRecord(std::string name, std::type_index type) {
    // operator[] inserts an empty pointer for a new type, so a non-null slot means the type was
    // registered before.
    auto& slot = records_[type];
    SL_ASSERT(!slot, "a record type registers once: look for a second record<T>() call for it");
    slot = std::make_unique<RecordInfo>();
    slot->name = std::move(name);
    return *slot;
}

const TypeInfo* TypeRegistry::find(std::string_view typeName) const {
    auto it = byName_.find(std::string(typeName));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::findRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& t : types_)
        names.push_back(t->name);
    // types_ is in registration order; sorting makes the list independent of it.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns null for an unregistered name, so callers have to check the result.
std::unique_ptr<Component> TypeRegistry::create(std::string_view typeName) const {
    const TypeInfo* info = find(typeName);
    if (!info)
        return nullptr;
    auto c = info->create();
    c->setTypeName(info->name);
    return c;
}

namespace {
// Int widens to Float but a float never fits an Int method. An empty argument (monostate) fits
// only a method that takes none.
bool argFits(MethodArgKind kind, const MethodArg& arg) {
    switch (kind) {
    case MethodArgKind::None: return true; // a bound argument the method does not take is dropped
    case MethodArgKind::Int: return std::holds_alternative<int>(arg);
    case MethodArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    case MethodArgKind::String: return std::holds_alternative<std::string>(arg);
    case MethodArgKind::Object: return std::holds_alternative<SceneObject*>(arg);
    }
    return false;
}
} // namespace

// Returns false when the component's type is unregistered or no method of that name accepts the
// argument. With f(float) declared before f(int), the int 3 first picks f(float) as a fallback,
// then f(int) replaces it as exact and ends the search. With f() and f(float) alone neither is
// exact, so the one declared first is called.
bool TypeRegistry::call(Component& component, std::string_view method, const MethodArg& arg) const {
    const TypeInfo* info = typeOf(component);
    if (!info)
        return false;
    // Overloads: an exact kind first, then anything that fits.
    const MethodInfo* chosen = nullptr;
    for (const MethodInfo& m : info->methods)
        if (m.name == method && argFits(m.arg, arg)) {
            // String and Object need no further test: argFits has already matched the variant's
            // alternative.
            const bool exact = (m.arg == MethodArgKind::None && std::holds_alternative<std::monostate>(arg)) ||
                               (m.arg == MethodArgKind::Int && std::holds_alternative<int>(arg)) ||
                               (m.arg == MethodArgKind::Float && std::holds_alternative<float>(arg)) ||
                               m.arg == MethodArgKind::String || m.arg == MethodArgKind::Object;
            if (!chosen || exact)
                chosen = &m;
            if (exact)
                break;
        }
    if (!chosen)
        return false;
    // The variant must hold a float for a Float method, so an int 3 is repacked as 3.0f.
    if (chosen->arg == MethodArgKind::Float && std::holds_alternative<int>(arg))
        chosen->call(component, MethodArg(static_cast<float>(std::get<int>(arg))));
    else
        chosen->call(component, arg);
    return true;
}

const FieldInfo* RecordInfo::findField(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Returns the first overload declared, whatever its argument kind; call() does its own search for
// that reason.
const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    for (const MethodInfo& m : methods)
        if (m.name == name)
            return &m;
    return nullptr;
}

// ---- Codec helpers ---------------------------------------------------------------------------------------

std::string detail::numberText(double v) {
    char buf[32];
    // Nine significant digits tell any two floats apart, while short values stay short: 0.5 prints
    // as 0.5, but 0.1f widened to double prints as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// An infinite bound marks an open side, so only the finite one is named.
std::string detail::rangeMessage(double value, const FieldRange& range, const char* verb) {
    std::string text = "the value " + numberText(value) + " " + verb + " ";
    if (std::isinf(range.min))
        return text + "the range up to " + numberText(range.max);
    if (std::isinf(range.max))
        return text + "the range from " + numberText(range.min);
    return text + numberText(range.min) + " ... " + numberText(range.max);
}

std::string detail::describe(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
    }
}

Error detail::typeError(const Json& j, const char* expected) {
    return makeError(std::string("expected ") + expected + ", found " + describe(j));
}

Result<void> detail::readFloats(const Json& j, float* out, int n, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        return makeError(std::string("expected ") + what + ", found " + describe(j));
    // Values are gathered here first so that out is untouched on failure. The buffer limits n to
    // 4.
    float values[4];
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number())
            return makeError(std::string("expected ") + what + " of numbers");
        values[i] = j[static_cast<size_t>(i)].get<float>();
        // Tested after the conversion, since a number such as 1e300 is finite as a double but too
        // large for a float.
        if (!std::isfinite(values[i]))
            return makeError(std::string("the value of ") + what + " is out of range");
    }
    std::copy(values, values + n, out);
    return {};
}

Result<void> FieldCodec<glm::quat>::read(glm::quat& out, const Json& j, const ReadContext&) {
    glm::vec3 euler;
    if (auto r = detail::readFloats(j, &euler[0], 3, "Euler degrees [x, y, z]"); !r)
        return r;
    out = eulerToQuat(euler);
    return {};
}

Json FieldCodec<glm::quat>::write(const glm::quat& v, const WriteContext&) {
    // Euler angles are not unique, so the numbers written may differ from those once read and
    // still mean the same rotation.
    const glm::vec3 e = quatToEuler(v);
    return Json::array({e.x, e.y, e.z});
}

// Accepts "a/b", {"object": "a/b"}, null or an empty string. The last two succeed with a null
// pointer, meaning no reference; a path that resolves to nothing is an error.
Result<SceneObject*> resolveObjectPath(const Json& j, const ReadContext& ctx) {
    const Json* value = &j;
    if (j.is_object()) {
        auto it = j.find("object");
        if (it == j.end() || j.size() != 1)
            return makeError("a reference is an object path or {\"object\": path}");
        value = &*it;
    }
    if (value->is_null())
        return static_cast<SceneObject*>(nullptr);
    if (!value->is_string())
        return makeError("expected an object path, found " + detail::describe(*value));
    const std::string path = value->get<std::string>();
    if (path.empty())
        return static_cast<SceneObject*>(nullptr);
    // Without a resolve callback every non-empty path ends in the error below.
    SceneObject* o = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!o)
        return makeError("the reference '" + path + "' names no object in the file");
    return o;
}

Json writeObjectPath(const SceneObject* object, const WriteContext& ctx) {
    // Written as JSON null, which resolveObjectPath reads back as no reference.
    if (!object)
        return nullptr;
    return ctx.pathOf ? ctx.pathOf(*object) : object->path();
}

// Fields missing from j keep their present value. Values go straight into the record, so after an
// error the fields read earlier have already changed.
Result<void> readRecord(const RecordInfo& info, void* record, const Json& j, const ReadContext& ctx) {
    if (!j.is_object())
        return makeError("expected an object with the fields of " + info.name + ", found " + detail::describe(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.findField(it.key());
        if (!f)
            return makeError(info.name + " has no field '" + logValue(it.key()) + "'");
        // Warnings of the record's fields name the field within the record.
        ReadContext inner = ctx;
        // The lambda refers to ctx and f by reference, so inner must not outlive this iteration.
        // Nested records chain their prefixes: "field 'a': field 'b': ...".
        if (ctx.warn)
            inner.warn = [&ctx, &f](const std::string& message) { ctx.warn("field '" + f->name + "': " + message); };
        if (auto r = f->read(record, it.value(), inner); !r)
            return makeError("field '" + it.key() + "': " + r.error());
    }
    return {};
}

// Every registered field is written, including those still at their default.
Json writeRecord(const RecordInfo& info, const void* record, const WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : info.fields)
        out[f.name] = f.write(record, ctx);
    return out;
}

// Both pointers must be to the type info describes; void* leaves nothing to check it. Members not
// registered as fields are not copied.
void copyRecord(const RecordInfo& info, const void* from, void* to, const CopyContext& ctx) {
    for (const FieldInfo& f : info.fields)
        f.copy(from, to, ctx);
}

} // namespace sl
