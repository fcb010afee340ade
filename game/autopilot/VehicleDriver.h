#pragma once
// A driver for one kind of vehicle: turns "where to go and how fast" into the input a player of that kind of
// vehicle gives (keys and the analog axes of a game pad), so the autopilot drives through the same controls,
// the same input components and the same control hub as a player. Nothing here moves a body or adds a force.
#include <glm/glm.hpp>

namespace sl {
class Input;
class SceneObject;
} // namespace sl

namespace game {

// What the autopilot knows about the vehicle and the racing line this frame.
struct DriveSituation {
    glm::vec3 position{0.0f}; // vehicle root, world, m
    glm::vec3 forward{0.0f};  // vehicle heading, world, unit, flattened onto the ground plane
    float speed = 0.0f;       // m/s along the heading (negative rolling backwards)
    float steerAngle = 0.0f;  // degrees from the heading to the steering target, positive to the right
    float lateralError = 0.0f; // m the vehicle is right (+) or left (-) of the line
    float targetSpeed = 0.0f; // m/s wanted now (already lowered for what comes ahead)
    float distanceToEnd = 0.0f; // m along the line to its last point
    float reliefAhead = 0.0f; // m the line rises or falls at most from here within the next reliefDistance m
    bool stop = false;        // at the end of the line: come to rest and stay
    float seconds = 0.0f;     // scaled duration of this frame, s
};

class VehicleDriver {
public:
    virtual ~VehicleDriver() = default;
    // True for the vehicle numbers this driver handles (1-4 cars, 5-7 motorbikes, 8-10 bicycles).
    virtual bool drives(int vehicleNumber) const = 0;
    virtual const char* name() const = 0;
    // Writes this frame's input for `vehicle` from the situation.
    virtual void drive(sl::SceneObject& vehicle, const DriveSituation& situation, sl::Input& input) = 0;
    // Lets go of every key and axis it holds (autopilot switched off, another scene).
    virtual void release(sl::Input& input) = 0;
};

} // namespace game
