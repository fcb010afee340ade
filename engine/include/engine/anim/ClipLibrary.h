#pragma once
// Where animation controllers find their clips: a file of clips (a model, "models/rider.glb") read through a
// source that the model loader installs, so this module needs no file format of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"

namespace sl {

class ClipLibrary {
public:
    using Source = std::function<Result<std::vector<std::shared_ptr<const AnimationClip>>>(const std::string& file)>;
    static void setSource(Source source);
    // The clips of a file; an error when no source is installed or the file does not read.
    static Result<std::vector<std::shared_ptr<const AnimationClip>>> clips(const std::string& file);
    // Clips made in code (tests, tools) under a file name of their own.
    static void add(const std::string& file, std::vector<std::shared_ptr<const AnimationClip>> clips);
};

} // namespace sl
