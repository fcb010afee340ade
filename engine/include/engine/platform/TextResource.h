#pragma once
// Text resources by path, without extension, relative to the asset directory: "My/lang" is read from
// <assets>/My/lang.txt (or .csv, .json, in that order). Paths may not climb out of the asset directory.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace sl {

Result<std::string> loadTextResource(std::string_view path);

} // namespace sl
