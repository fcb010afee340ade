// A model file (glTF binary) from any bytes: read as the game reads one, placed in a running scene, a frame run
// and every clip sampled.
#include <vector>

#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/data/SceneFile.h"
#include "engine/models/ModelAsset.h"
#include "engine/models/ModelPlacement.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    const char* name = "models/fuzz.glb";
    auto model = sl::ModelAsset::fromMemory(std::vector<unsigned char>(data, data + size), name);
    if (model) {
        for (const auto& clip : (*model)->clips())
            for (const sl::ClipChannel& channel : clip->channels)
                for (float t : {-1.0f, 0.0f, 0.5f * clip->duration, clip->duration, 1e9f})
                    (void)sl::sampleChannel(channel, t);
        sl::Runtime runtime;
        sl::installDataServices(runtime);
        sl::Scene& scene = runtime.scenes().startEmptyScene("fuzz");
        sl::placeModel(scene, **model, "fuzz", nullptr);
        runtime.frame(1.0f / 60.0f);
    }
    // Mesh names carry the node paths, which change from input to input: the library would only grow.
    sl::MeshLibrary::instance().forget(std::string(name) + "#");
    return 0;
}
