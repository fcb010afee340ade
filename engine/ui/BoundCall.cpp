/*
 * Runs a method call described by data (target object, component type name, method name and one
 * argument) and reads, writes and copies that argument. invokeBoundCall resolves the parts in
 * turn, and the first that cannot be resolved is logged with the caller's path and ends the call.
 * The argument's type comes from its JSON form alone; whether it suits the method is checked only
 * when the call runs, by convert.
 */
#include "engine/ui/BoundCall.h"

#include <cmath>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {

const char* kindName(MethodArgKind k) {
    switch (k) {
    case MethodArgKind::None:
        return "no argument";
    case MethodArgKind::Int:
        return "a whole number";
    case MethodArgKind::Float:
        return "a number";
    case MethodArgKind::String:
        return "a string";
    case MethodArgKind::Object:
        return "an object";
    }
    return "?";
}

// The bound value as the method takes it; false when it does not fit.
bool convert(const CallArgument& a, MethodArgKind kind, MethodArg& out) {
    const auto& v = a.value;
    switch (kind) {
    case MethodArgKind::None:
        out = std::monostate{};
        return true; // a bound value is ignored by a method that takes none
    case MethodArgKind::Int:
        if (const int* i = std::get_if<int>(&v)) {
            out = *i;
            return true;
        }
        return false;
    case MethodArgKind::Float:
        if (const float* f = std::get_if<float>(&v)) {
            out = *f;
            return true;
        }
        // A whole number also fits a method that takes a float, because JSON 2 is read as an int.
        // The reverse does not hold: a bound 2.5 or 2.0 is refused where an int is wanted.
        if (const int* i = std::get_if<int>(&v)) {
            out = static_cast<float>(*i);
            return true;
        }
        return false;
    case MethodArgKind::String:
        if (const std::string* s = std::get_if<std::string>(&v)) {
            out = *s;
            return true;
        }
        return false;
    case MethodArgKind::Object:
        if (const Ref<SceneObject>* o = std::get_if<Ref<SceneObject>>(&v)) {
            out = o->get();
            return true;
        }
        // A null argument is stored as monostate, and for a method that takes an object it means a
        // null pointer, so the method has to expect one.
        if (std::holds_alternative<std::monostate>(v)) {
            out = static_cast<SceneObject*>(nullptr);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

bool invokeBoundCall(const BoundCall& call, const Component& caller, const char* role) {
    // Returns false so that each check below can log and leave in one statement.
    const auto fail = [&](const std::string& why) {
        SL_LOG_ERROR("ui", role << " '" << caller.object().path() << "': call " << call.component << "."
                                << call.method << ": " << why);
        return false;
    };
    SceneObject* target = call.target.get();
    if (!target)
        return fail("the target object is missing or destroyed");
    const TypeRegistry& registry = TypeRegistry::global();
    const TypeInfo* type = registry.find(call.component);
    if (!type)
        return fail("no component type of that name is registered");
    Component* component = nullptr;
    // The type must match exactly: a component of a class derived from the named one is passed
    // over. Of several matches, the first that is not destroyed gets the call.
    for (const auto& c : target->components())
        if (!c->destroyed() && std::type_index(typeid(*c)) == type->type) {
            component = c.get();
            break;
        }
    if (!component)
        return fail("the object '" + target->path() + "' has no such component");
    // Looked up before the call because the method's argument kind decides how the bound value is
    // converted.
    const MethodInfo* method = type->findMethod(call.method);
    if (!method)
        return fail("the component type has no registered method of that name");
    MethodArg arg;
    if (!convert(call.argument, method->arg, arg))
        return fail(std::string("the bound argument does not fit: the method takes ") +
                    kindName(method->arg));
    Runtime* runtime = Runtime::tryCurrent();
    // With a current runtime the call goes through it; otherwise the registry calls the method
    // directly. Both report whether it ran.
    const bool ran = runtime ? runtime->callMethod(*component, call.method, arg)
                             : registry.call(*component, call.method, arg);
    if (!ran)
        return fail("the method did not run");
    return true;
}

Result<void> FieldCodec<CallArgument>::read(CallArgument& out, const Json& j, const ReadContext& ctx) {
    if (j.is_null()) {
        out.value = std::monostate{};
    } else if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        // The value is read into a wider type so that 3000000000 arrives whole and is refused here
        // instead of being cut to an int.
        if (v < INT32_MIN || v > INT32_MAX)
            return makeError("the argument " + std::to_string(v) + " is out of range");
        out.value = static_cast<int>(v);
    } else if (j.is_number()) {
        // Integers were taken by the branch above, which has to come first because is_number is
        // true for them too.
        out.value = j.get<float>();
    } else if (j.is_string()) {
        out.value = j.get<std::string>();
    } else if (j.is_object() && j.contains("object")) {
        auto r = resolveObjectPath(j.at("object"), ctx);
        if (!r)
            return makeError(r.error());
        out.value = Ref<SceneObject>(*r);
    } else {
        return detail::typeError(j, "nothing, a number, a string or {\"object\": path}");
    }
    return {};
}

// Writes the same forms that read accepts: null, a number, a string or an object holding a path
// under "object". A new alternative in the variant needs a branch in both.
Json FieldCodec<CallArgument>::write(const CallArgument& v, const WriteContext& ctx) {
    // The lambda names Json as its return type because its branches return different types and
    // std::visit needs one common type.
    return std::visit(
        [&](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, Ref<SceneObject>>)
                return Json{{"object", writeObjectPath(x.get(), ctx)}};
            else
                return x;
        },
        v.value);
}

// An object reference goes through the context's remap, so the copy may refer to a different
// object than the source; other values are copied unchanged.
void FieldCodec<CallArgument>::copy(const CallArgument& from, CallArgument& to, const CopyContext& ctx) {
    if (const Ref<SceneObject>* o = std::get_if<Ref<SceneObject>>(&from.value))
        to.value = Ref<SceneObject>(ctx.remap(o->get()));
    else
        to.value = from.value;
}

} // namespace sl
