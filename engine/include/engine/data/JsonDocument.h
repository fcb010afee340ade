#pragma once
// Reading JSON asset files (scenes, templates, the build list, meshes) with limits that hold for any file:
// a size cap, a nesting cap checked while parsing (nothing deeper is ever built, copied or walked), a cap on
// each string, numbers that fit their type, and duplicate keys reported (the later value wins, as in the
// JSON library). Every failure is an error that names the file; no JSON exception leaves this module.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace sl {

using Json = nlohmann::json;

struct JsonLimits {
    size_t maxFileBytes = size_t(16) << 20;   // bytes; the largest asset file is well under 1 MiB
    int maxDepth = 128;                        // nested objects and arrays; scene objects nest 64 deep at most
    size_t maxStringBytes = size_t(64) << 10; // bytes of one string or key
};

struct JsonDocument {
    Json root;
    // Duplicate keys, as "key \"name\" at byte 123"; the caller logs them naming the file.
    std::vector<std::string> duplicateKeys;
};

// Parses `text`; `fileName` goes into every error.
Result<JsonDocument> parseJsonDocument(std::string_view text, const std::string& fileName,
                                       const JsonLimits& limits = {});

// Reads and parses an asset file (a path under the asset directory; see isAssetPath), warning once per
// duplicate key in the "data" log.
Result<Json> readAssetJson(const std::string& assetPath, const JsonLimits& limits = {});

} // namespace sl
