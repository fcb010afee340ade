/*
 * Answers requests for a file's animation clips, first from the lists registered with add(), then
 * from the one installed source function, whose result is not stored here.
 */
#include "engine/anim/ClipLibrary.h"

#include <unordered_map>

namespace sl {

namespace {
ClipLibrary::Source& source() {
    // Built on the first call, so it exists even when another file's static initialiser calls
    // setSource().
    static ClipLibrary::Source s;
    return s;
}
std::unordered_map<std::string, std::vector<std::shared_ptr<const AnimationClip>>>& added() {
    static std::unordered_map<std::string, std::vector<std::shared_ptr<const AnimationClip>>> a;
    return a;
}
} // namespace

void ClipLibrary::setSource(Source s) { source() = std::move(s); }

void ClipLibrary::add(const std::string& file, std::vector<std::shared_ptr<const AnimationClip>> clips) {
    added()[file] = std::move(clips);
}

Result<std::vector<std::shared_ptr<const AnimationClip>>> ClipLibrary::clips(const std::string& file) {
    if (auto it = added().find(file); it != added().end())
        return it->second;
    if (!source())
        return makeError(file + ": no clip source is installed (installModelServices)");
    return source()(file);
}

} // namespace sl
