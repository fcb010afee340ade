/*
 * Picks the asset root at build time: the platform's directory, or the relative "assets".
 */
#include "RenderAssets.h"

#if SL_RENDER_HAS_PLATFORM
#include "engine/platform/Paths.h"
#endif

namespace sl {

std::string renderAssetRoot() {
#if SL_RENDER_HAS_PLATFORM
    return assetDirectory();
#else
    return "assets";
#endif
}

} // namespace sl
