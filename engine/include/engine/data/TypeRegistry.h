#pragma once
// The registry of component types: for each, a factory, its fields (read from and written to scene files,
// copied when an object is cloned) and its callable methods (UI buttons, delayed calls).
//
// Each component type registers once, in its own .cpp:
//
//   void registerVehicleManager(sl::TypeRegistry& r) {
//       r.component<VehicleManager>("VehicleManager")
//           .field("Cars", &VehicleManager::Cars)
//           .field("currentcar", &VehicleManager::currentcar)
//           .method("CarControlsEnable", &VehicleManager::CarControlsEnable);
//   }
//
// Plain records used as fields (camera settings, friction curves) register with record<T>(), enumerations
// with enumeration<T>(). A field type the codecs below do not know is a compile error that names it; give it
// a FieldCodec specialisation.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace sl {

using Json = nlohmann::json;

// What a field reader needs besides the JSON value: how to resolve object paths of the file.
struct ReadContext {
    // Resolves a path ("gameScenario/Controls") within the file being loaded; null when absent.
    std::function<SceneObject*(std::string_view path)> resolve;
    // Reports a value that was read with a change (a clamped range); the loader adds file, object and field.
    std::function<void(const std::string& message)> warn;
};
// What a writer needs: how to name an object as a path (relative to the tree being saved).
struct WriteContext {
    std::function<std::string(const SceneObject&)> pathOf;
};
// Cloning: maps objects of the original tree to their copies (references outside the tree stay as they are).
struct CopyContext {
    std::function<SceneObject*(SceneObject*)> remap;
};

// The values a numeric field (or each number of a vector or list field) may take in a file. A value outside is
// a load error, or, with `clamp`, is brought to the nearer end with a warning (for fields whose range is a
// convention, where a file outside it has always loaded).
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool clamp = false;
};

template <class T, class Enable = void> struct FieldCodec; // specialised below

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
std::string describe(const Json& j); // "a string", "a number", ...
std::string numberText(double v);    // shortest text that reads back as the same double
// "the value 3e+38 is outside 0.001 ... 1e+06"
std::string rangeMessage(double value, const FieldRange& range, const char* verb);
} // namespace detail

struct FieldInfo {
    std::string name;
    std::string unit; // units or range, for tools and error messages
    std::function<Result<void>(void* owner, const Json& value, const ReadContext& ctx)> read;
    std::function<Json(const void* owner, const WriteContext& ctx)> write;
    std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
};

enum class MethodArgKind { None, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    MethodArgKind arg = MethodArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view name) const;
};

struct TypeInfo : RecordInfo {
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<MethodInfo> methods;
    const MethodInfo* findMethod(std::string_view name) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

class TypeRegistry {
public:
    static TypeRegistry& global();

    template <class C> class ComponentBuilder;
    template <class R> class RecordBuilder;

    template <class C> ComponentBuilder<C> component(std::string name);
    template <class R> RecordBuilder<R> record(std::string name);
    template <class E> void enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
        enums_[std::type_index(typeid(E))] = EnumInfo{std::move(name), std::move(values)};
    }

    const TypeInfo* find(std::string_view typeName) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* typeOf(const Component& component) const { return find(std::type_index(typeid(component))); }
    const RecordInfo* findRecord(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    std::vector<std::string> typeNames() const;

    // Creates a component of a registered type (with its type name set); null for an unknown name.
    std::unique_ptr<Component> create(std::string_view typeName) const;
    // Calls a registered method; false when the type or the method is unknown or the argument does not fit.
    bool call(Component& component, std::string_view method, const MethodArg& arg) const;

private:
    TypeInfo& addType(std::string name, std::type_index type);
    RecordInfo& addRecord(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// Reads one field value with the codec of its type.
template <class T> Result<void> readValue(T& out, const Json& j, const ReadContext& ctx) {
    return FieldCodec<T>::read(out, j, ctx);
}
template <class T> Json writeValue(const T& v, const WriteContext& ctx) { return FieldCodec<T>::write(v, ctx); }
template <class T> void copyValue(const T& from, T& to, const CopyContext& ctx) { FieldCodec<T>::copy(from, to, ctx); }

namespace detail {
template <class T, class Enable = void> struct RangeCheck {
    static constexpr bool kNumeric = false;
};
template <class T> struct RangeCheck<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kNumeric = true;
    static Result<void> apply(T& v, const FieldRange& range, const ReadContext& ctx) {
        const double x = static_cast<double>(v);
        if (x >= range.min && x <= range.max)
            return {};
        const double to = x < range.min ? range.min : range.max;
        if (!range.clamp)
            return makeError(rangeMessage(x, range, "is outside"));
        v = static_cast<T>(to);
        if (ctx.warn)
            ctx.warn(rangeMessage(x, range, "is outside") + "; " + numberText(to) + " is used");
        return {};
    }
};
template <int N> struct RangeCheck<glm::vec<N, float, glm::defaultp>, void> {
    static constexpr bool kNumeric = true;
    static Result<void> apply(glm::vec<N, float, glm::defaultp>& v, const FieldRange& range, const ReadContext& ctx) {
        for (int i = 0; i < N; ++i)
            if (auto r = RangeCheck<float>::apply(v[i], range, ctx); !r)
                return r;
        return {};
    }
};
template <class T> struct RangeCheck<std::vector<T>, void> {
    static constexpr bool kNumeric = RangeCheck<T>::kNumeric;
    static Result<void> apply(std::vector<T>& values, const FieldRange& range, const ReadContext& ctx) {
        for (size_t i = 0; i < values.size(); ++i)
            if (auto r = RangeCheck<T>::apply(values[i], range, ctx); !r)
                return makeError("entry " + std::to_string(i) + ": " + r.error());
        return {};
    }
};
} // namespace detail

template <class Owner, class T>
FieldInfo makeField(std::string name, T Owner::*member, std::string unit, const FieldRange* range = nullptr) {
    FieldInfo f;
    f.name = std::move(name);
    f.unit = std::move(unit);
    if (range) {
        if constexpr (detail::RangeCheck<T>::kNumeric) {
            f.read = [member, range = *range, unitText = f.unit](void* owner, const Json& j, const ReadContext& ctx) {
                T value = static_cast<Owner*>(owner)->*member;
                if (auto r = FieldCodec<T>::read(value, j, ctx); !r)
                    return r;
                if (auto r = detail::RangeCheck<T>::apply(value, range, ctx); !r)
                    return unitText.empty() ? r : Result<void>(makeError(r.error() + " (" + unitText + ")"));
                static_cast<Owner*>(owner)->*member = std::move(value);
                return Result<void>();
            };
        }
    } else {
        f.read = [member](void* owner, const Json& j, const ReadContext& ctx) {
            return FieldCodec<T>::read(static_cast<Owner*>(owner)->*member, j, ctx);
        };
    }
    f.write = [member](const void* owner, const WriteContext& ctx) {
        return FieldCodec<T>::write(static_cast<const Owner*>(owner)->*member, ctx);
    };
    f.copy = [member](const void* from, void* to, const CopyContext& ctx) {
        FieldCodec<T>::copy(static_cast<const Owner*>(from)->*member, static_cast<Owner*>(to)->*member, ctx);
    };
    return f;
}

template <class C> class TypeRegistry::ComponentBuilder {
public:
    explicit ComponentBuilder(TypeInfo& info) : info_(info) {}
    // A field read from files and copied on clone. `unit` names the unit or range ("m/s", "0 ... 1").
    template <class Owner, class T> ComponentBuilder& field(std::string name, T Owner::*member, std::string unit = {}) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must be a member of the component or a base");
        info_.fields.push_back(makeField<C, T>(std::move(name), static_cast<T C::*>(member), std::move(unit)));
        return *this;
    }
    // A numeric field with the values it may take in a file.
    template <class Owner, class T>
    ComponentBuilder& field(std::string name, T Owner::*member, std::string unit, const FieldRange& range) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must be a member of the component or a base");
        static_assert(detail::RangeCheck<T>::kNumeric, "a range needs a number, a float vector or a list of them");
        info_.fields.push_back(makeField<C, T>(std::move(name), static_cast<T C::*>(member), std::move(unit), &range));
        return *this;
    }
    // A callable method with no argument or one int, float, string or object argument.
    template <class Owner> ComponentBuilder& method(std::string name, void (Owner::*fn)()) {
        info_.methods.push_back({std::move(name), MethodArgKind::None,
                                 [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class Owner> ComponentBuilder& method(std::string name, void (Owner::*fn)(int)) {
        info_.methods.push_back({std::move(name), MethodArgKind::Int, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<C&>(c).*fn)(std::get<int>(a));
                                 }});
        return *this;
    }
    template <class Owner> ComponentBuilder& method(std::string name, void (Owner::*fn)(float)) {
        info_.methods.push_back({std::move(name), MethodArgKind::Float, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<C&>(c).*fn)(std::get<float>(a));
                                 }});
        return *this;
    }
    template <class Owner> ComponentBuilder& method(std::string name, void (Owner::*fn)(std::string)) {
        info_.methods.push_back({std::move(name), MethodArgKind::String,
                                 [fn](Component& c, const MethodArg& a) {
                                     (static_cast<C&>(c).*fn)(std::get<std::string>(a));
                                 }});
        return *this;
    }
    template <class Owner> ComponentBuilder& method(std::string name, void (Owner::*fn)(SceneObject*)) {
        info_.methods.push_back({std::move(name), MethodArgKind::Object,
                                 [fn](Component& c, const MethodArg& a) {
                                     (static_cast<C&>(c).*fn)(std::get<SceneObject*>(a));
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class R> class TypeRegistry::RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class T> RecordBuilder& field(std::string name, T R::*member, std::string unit = {}) {
        info_.fields.push_back(makeField<R, T>(std::move(name), member, std::move(unit)));
        return *this;
    }
    template <class T> RecordBuilder& field(std::string name, T R::*member, std::string unit, const FieldRange& range) {
        static_assert(detail::RangeCheck<T>::kNumeric, "a range needs a number, a float vector or a list of them");
        info_.fields.push_back(makeField<R, T>(std::move(name), member, std::move(unit), &range));
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class C> TypeRegistry::ComponentBuilder<C> TypeRegistry::component(std::string name) {
    static_assert(std::is_base_of_v<Component, C>, "component<T>() registers Component types; use record<T>()");
    static_assert(std::is_default_constructible_v<C>, "a registered component needs a default constructor");
    TypeInfo& info = addType(std::move(name), std::type_index(typeid(C)));
    info.create = [] { return std::unique_ptr<Component>(new C()); };
    return ComponentBuilder<C>(info);
}

template <class R> TypeRegistry::RecordBuilder<R> TypeRegistry::record(std::string name) {
    return RecordBuilder<R>(addRecord(std::move(name), std::type_index(typeid(R))));
}

// ---- Codecs ----------------------------------------------------------------------------------------------

namespace detail {
Error typeError(const Json& j, const char* expected);
Result<void> readFloats(const Json& j, float* out, int n, const char* what);
} // namespace detail

template <> struct FieldCodec<bool> {
    static Result<void> read(bool& out, const Json& j, const ReadContext&) {
        if (!j.is_boolean())
            return detail::typeError(j, "true or false");
        out = j.get<bool>();
        return {};
    }
    static Json write(const bool& v, const WriteContext&) { return v; }
    static void copy(const bool& from, bool& to, const CopyContext&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Result<void> read(T& out, const Json& j, const ReadContext&) {
        if (!j.is_number_integer())
            return detail::typeError(j, "a whole number");
        // An unsigned number past the signed range would wrap in get<long long>().
        if (j.is_number_unsigned() && j.get<unsigned long long>() > uint64_t(std::numeric_limits<long long>::max()))
            return makeError("the number " + std::to_string(j.get<unsigned long long>()) + " is out of range");
        const auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            return makeError("the number " + std::to_string(v) + " is out of range");
        out = static_cast<T>(v);
        return {};
    }
    static Json write(const T& v, const WriteContext&) { return v; }
    static void copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Result<void> read(T& out, const Json& j, const ReadContext&) {
        if (!j.is_number())
            return detail::typeError(j, "a number");
        const T v = j.get<T>();
        if (!std::isfinite(v))
            return makeError("the number is out of range");
        out = v;
        return {};
    }
    static Json write(const T& v, const WriteContext&) { return v; }
    static void copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <> struct FieldCodec<std::string> {
    static Result<void> read(std::string& out, const Json& j, const ReadContext&) {
        if (!j.is_string())
            return detail::typeError(j, "a string");
        out = j.get<std::string>();
        return {};
    }
    static Json write(const std::string& v, const WriteContext&) { return v; }
    static void copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
};

template <int N> struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static Result<void> read(V& out, const Json& j, const ReadContext&) {
        return detail::readFloats(j, &out[0], N, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]");
    }
    static Json write(const V& v, const WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
    static void copy(const V& from, V& to, const CopyContext&) { to = from; }
};
template <> struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <> struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <> struct FieldCodec<glm::vec4> : VecCodec<4> {};

// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldCodec<glm::quat> {
    static Result<void> read(glm::quat& out, const Json& j, const ReadContext& ctx);
    static Json write(const glm::quat& v, const WriteContext& ctx);
    static void copy(const glm::quat& from, glm::quat& to, const CopyContext&) { to = from; }
};

// Enumerations: the registered name or the number.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Result<void> read(E& out, const Json& j, const ReadContext&) {
        if (j.is_number_integer()) {
            const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= uint64_t(INT32_MAX)
                                                     : j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX;
            if (!fits)
                return makeError("the number " + j.dump() + " is out of range");
            out = static_cast<E>(j.get<int>());
            return {};
        }
        if (j.is_string())
            if (const EnumInfo* info = TypeRegistry::global().findEnum(typeid(E)))
                for (const auto& [name, value] : info->values)
                    if (name == j.get<std::string>()) {
                        out = static_cast<E>(value);
                        return {};
                    }
        return detail::typeError(j, "one of the enumeration's names or a whole number");
    }
    static Json write(const E& v, const WriteContext&) {
        if (const EnumInfo* info = TypeRegistry::global().findEnum(typeid(E)))
            for (const auto& [name, value] : info->values)
                if (value == static_cast<int>(v))
                    return name;
        return static_cast<int>(v);
    }
    static void copy(const E& from, E& to, const CopyContext&) { to = from; }
};

// References: an object path within the file; null for JSON null or "".
Result<SceneObject*> resolveObjectPath(const Json& j, const ReadContext& ctx);
Json writeObjectPath(const SceneObject* object, const WriteContext& ctx);

template <> struct FieldCodec<Ref<SceneObject>> {
    static Result<void> read(Ref<SceneObject>& out, const Json& j, const ReadContext& ctx) {
        auto r = resolveObjectPath(j, ctx);
        if (!r)
            return makeError(r.error());
        out = Ref<SceneObject>(*r);
        return {};
    }
    static Json write(const Ref<SceneObject>& v, const WriteContext& ctx) { return writeObjectPath(v.get(), ctx); }
    static void copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CopyContext& ctx) {
        to = Ref<SceneObject>(ctx.remap(from.get()));
    }
};

template <> struct FieldCodec<Ref<Transform>> {
    static Result<void> read(Ref<Transform>& out, const Json& j, const ReadContext& ctx) {
        auto r = resolveObjectPath(j, ctx);
        if (!r)
            return makeError(r.error());
        out = *r ? Ref<Transform>(&(*r)->transform()) : Ref<Transform>();
        return {};
    }
    static Json write(const Ref<Transform>& v, const WriteContext& ctx) { return writeObjectPath(v.object(), ctx); }
    static void copy(const Ref<Transform>& from, Ref<Transform>& to, const CopyContext& ctx) {
        SceneObject* o = ctx.remap(from.object());
        to = o ? Ref<Transform>(&o->transform()) : Ref<Transform>();
    }
};

// A component reference: the path of the object that carries it ({"object": path} works too); the first
// component of the field's type on that object.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static Result<void> read(Ref<T>& out, const Json& j, const ReadContext& ctx) {
        auto r = resolveObjectPath(j, ctx);
        if (!r)
            return makeError(r.error());
        if (!*r) {
            out = Ref<T>();
            return {};
        }
        T* c = (*r)->template findComponent<T>();
        if (!c)
            return makeError("the object '" + (*r)->path() + "' has no component of the field's type");
        out = Ref<T>(c);
        return {};
    }
    static Json write(const Ref<T>& v, const WriteContext& ctx) {
        return writeObjectPath(v ? &v->object() : nullptr, ctx);
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
        T* c = from.get();
        if (!c) {
            to = Ref<T>();
            return;
        }
        SceneObject* o = ctx.remap(&c->object());
        if (o == &c->object()) {
            to = from;
            return;
        }
        // The copy's component at the same position among the object's components of that type.
        auto originals = c->object().template findComponents<T>();
        auto copies = o ? o->template findComponents<T>() : std::vector<T*>{};
        to = Ref<T>();
        for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            if (originals[i] == c)
                to = Ref<T>(copies[i]);
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static Result<void> read(std::vector<T>& out, const Json& j, const ReadContext& ctx) {
        if (!j.is_array())
            return detail::typeError(j, "a list");
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto r = FieldCodec<T>::read(values[i], j[i], ctx);
            if (!r)
                return makeError("entry " + std::to_string(i) + ": " + r.error());
        }
        out = std::move(values);
        return {};
    }
    static Json write(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const T& e : v)
            a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::copy(from[i], to[i], ctx);
    }
};

// Registered plain records: a JSON object of their fields (fields left out keep their defaults).
Result<void> readRecord(const RecordInfo& info, void* record, const Json& j, const ReadContext& ctx);
Json writeRecord(const RecordInfo& info, const void* record, const WriteContext& ctx);
void copyRecord(const RecordInfo& info, const void* from, void* to, const CopyContext& ctx);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !detail::IsRef<T>::value && !detail::IsVector<T>::value &&
                                      !std::is_same_v<T, std::string> && !std::is_same_v<T, glm::quat> &&
                                      !std::is_same_v<T, glm::vec2> && !std::is_same_v<T, glm::vec3> &&
                                      !std::is_same_v<T, glm::vec4>>> {
    static const RecordInfo& info() {
        const RecordInfo* r = TypeRegistry::global().findRecord(typeid(T));
        SL_ASSERT(r, "a field's record type is not registered: call registry.record<T>(name) in its .cpp");
        return *r;
    }
    static Result<void> read(T& out, const Json& j, const ReadContext& ctx) { return readRecord(info(), &out, j, ctx); }
    static Json write(const T& v, const WriteContext& ctx) { return writeRecord(info(), &v, ctx); }
    static void copy(const T& from, T& to, const CopyContext& ctx) { copyRecord(info(), &from, &to, ctx); }
};

} // namespace sl
