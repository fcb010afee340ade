#pragma once
// Where the renderer reads its files (meshes, pictures): the platform's asset directory.
#include <string>

namespace sl {
std::string renderAssetRoot();
}
