#pragma once
// A call of a registered component method by name, with an argument bound in the scene: what a button click
// or an event-trigger entry runs. In a file:
//   { "target": "gameScenario", "component": "VehicleStandardInput", "method": "SetRace", "argument": 1 }
// The argument is optional: a number, a string, or {"object": "path"} for an object; it is converted to what
// the method takes (a whole number serves a float method; a fractional one does not serve an int method).
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Ref.h"

namespace sl {

class Component;

struct CallArgument {
    std::variant<std::monostate, int, float, std::string, Ref<SceneObject>> value;
};

struct BoundCall {
    Ref<SceneObject> target; // the object that carries the component
    std::string component;   // its registered type name
    std::string method;      // a registered method of that type
    CallArgument argument;
};

// Runs the call through the runtime's method caller. Bad wiring (no target, no such component or method, an
// argument that does not fit) is logged as an error naming the caller (`role` and its object's path) and the
// call, and skipped; the return says whether the method ran.
bool invokeBoundCall(const BoundCall& call, const Component& caller, const char* role);

template <> struct FieldCodec<CallArgument> {
    static Result<void> read(CallArgument& out, const Json& j, const ReadContext& ctx);
    static Json write(const CallArgument& v, const WriteContext& ctx);
    static void copy(const CallArgument& from, CallArgument& to, const CopyContext& ctx);
};

} // namespace sl
