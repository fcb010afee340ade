/*
 * Supplies meshes by name, from those already stored, from built-in shapes or from JSON files in
 * the assets. A file is parsed and checked field by field, and the first problem found is returned
 * as an error naming the file. Results are shared pointers to constant data, so users of one name
 * share one mesh, and a mesh outlives its library entry while someone holds it.
 */
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "RenderAssets.h"

namespace sl {

namespace {

// Reads a flat list of numbers into vectors: nine numbers make three vertices, and entry 5 becomes
// the z of vertex 1. The caller must have checked that the field exists, because indexing a
// constant JSON object with a missing key is undefined.
Result<void> readVec3List(const nlohmann::json& doc, const char* field, const std::string& fileName,
                          std::vector<glm::vec3>& out) {
    const auto& a = doc[field];
    if (!a.is_array() || a.size() % 3 != 0)
        return makeError(fileName + ": field '" + field + "' must be a list of numbers, three per vertex");
    out.resize(a.size() / 3);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number())
            return makeError(fileName + ": field '" + field + "', entry " + std::to_string(i) + " is not a number");
        out[i / 3][static_cast<int>(i % 3)] = a[i].get<float>();
    }
    return {};
}

} // namespace

// Positions are read first because their count n is what indices, normals, uvs and colours are
// checked against.
Result<MeshData> meshFromJson(const nlohmann::json& doc, const std::string& fileName) {
    if (!doc.is_object())
        return makeError(fileName + ": a mesh file holds one object with \"positions\" and \"indices\"");
    for (const char* field : {"positions", "indices"})
        if (!doc.contains(field))
            return makeError(fileName + ": the field '" + std::string(field) + "' is missing");
    MeshData mesh;
    mesh.name = fileName;
    if (auto r = readVec3List(doc, "positions", fileName, mesh.positions); !r)
        return makeError(r.error());
    const size_t n = mesh.positions.size();

    const auto& idx = doc["indices"];
    if (!idx.is_array() || idx.size() % 3 != 0)
        return makeError(fileName + ": field 'indices' must be a list of whole numbers, three per triangle");
    mesh.indices.reserve(idx.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        // The range is checked in 64 bits before narrowing to uint32_t, so -1 or a huge number is
        // rejected and cannot wrap into a valid index. The code below can then index positions
        // unchecked.
        if (!idx[i].is_number_integer() || idx[i].get<long long>() < 0 || idx[i].get<long long>() >= (long long)n)
            return makeError(fileName + ": field 'indices', entry " + std::to_string(i) +
                             " is not a vertex number below " + std::to_string(n));
        mesh.indices.push_back(idx[i].get<uint32_t>());
    }

    if (doc.contains("normals")) {
        if (auto r = readVec3List(doc, "normals", fileName, mesh.normals); !r)
            return makeError(r.error());
        if (mesh.normals.size() != n)
            return makeError(fileName + ": field 'normals' has " + std::to_string(mesh.normals.size()) +
                             " entries for " + std::to_string(n) + " positions");
        // Normalising a zero-length vector would give NaN, so such normals point up instead.
        for (auto& v : mesh.normals)
            v = glm::dot(v, v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
    } else {
        // Area-weighted face normals summed at each vertex.
        mesh.normals.assign(n, glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            // The cross product's length is twice the triangle's area, which gives the weighting
            // without extra work. Its direction follows the winding: (0,0,0), (1,0,0), (0,1,0)
            // gives (0,0,1), so reversing the indices flips the normal.
            const glm::vec3 f = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            mesh.normals[a] += f;
            mesh.normals[b] += f;
            mesh.normals[c] += f;
        }
        // Vertices used by no triangle, or whose face normals cancel out, are still near zero here
        // and get the up vector.
        for (auto& v : mesh.normals)
            v = glm::dot(v, v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
    }

    if (doc.contains("uvs")) {
        const auto& a = doc["uvs"];
        if (!a.is_array() || a.size() != 2 * n)
            return makeError(fileName + ": field 'uvs' must be a list of numbers, two per vertex (" +
                             std::to_string(2 * n) + " here)");
        mesh.uvs.resize(n);
        for (size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_number())
                return makeError(fileName + ": field 'uvs', entry " + std::to_string(i) + " is not a number");
            // Entry 5 is the second coordinate of vertex 2: 5 / 2 = 2, 5 % 2 = 1.
            mesh.uvs[i / 2][static_cast<int>(i % 2)] = a[i].get<float>();
        }
    } else {
        // Uvs have one entry per vertex even when the file gives none, whereas colours stay empty
        // when absent.
        mesh.uvs.assign(n, glm::vec2(0.0f));
    }

    if (doc.contains("colors")) { // optional vertex colours: one mesh can carry many surface colours
        const auto& a = doc["colors"];
        if (!a.is_array() || a.size() != 4 * n)
            return makeError(fileName + ": field 'colors' must be a list of numbers, four (RGBA 0 ... 1) per vertex (" +
                             std::to_string(4 * n) + " here)");
        mesh.colors.resize(n);
        for (size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_number())
                return makeError(fileName + ": field 'colors', entry " + std::to_string(i) + " is not a number");
            // Entry 6 is the blue of vertex 1: 6 / 4 = 1, 6 % 4 = 2.
            mesh.colors[i / 4][static_cast<int>(i % 4)] = a[i].get<float>();
        }
    }
    mesh.finish();
    return mesh;
}

MeshLibrary& MeshLibrary::instance() {
    static MeshLibrary library;
    return library;
}

// Adding under an existing name replaces the entry. Those who already hold the old mesh keep it: a
// MeshDrawer that has resolved the name shows the old one until its field changes or it is given a
// mesh.
std::shared_ptr<const MeshData> MeshLibrary::add(std::string name, MeshData mesh) {
    auto shared = std::make_shared<const MeshData>(std::move(mesh));
    for (auto& [n, m] : meshes_)
        if (n == name) {
            m = shared;
            return shared;
        }
    meshes_.emplace_back(std::move(name), shared);
    return shared;
}

// An empty prefix matches each name and so empties the library.
void MeshLibrary::forget(std::string_view prefix) {
    std::erase_if(meshes_, [prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

// Stored meshes are searched first, so one added as "box" takes the place of the built-in shape.
Result<std::shared_ptr<const MeshData>> MeshLibrary::get(std::string_view name) {
    for (const auto& [n, m] : meshes_)
        if (n == name)
            return m;
    MeshData made;
    if (name == "box")
        made = primitives::box();
    else if (name == "plane")
        made = primitives::plane();
    else if (name == "quad")
        made = primitives::quad();
    else if (name == "cylinder")
        made = primitives::cylinder();
    else if (name == "sphere")
        made = primitives::sphere();
    else if (name == "capsule")
        made = primitives::capsule();
    else if (name == "ramp")
        made = primitives::ramp();
    else if (name == "ring")
        made = primitives::ring();
    else if (name.size() > 5 && name.substr(name.size() - 5) == ".json") {
        // Names come from scene files: none may climb out of the assets.
        if (name.front() == '/' || name.find("..") != std::string_view::npos || name.find('\\') != std::string_view::npos)
            return makeError("mesh '" + std::string(name) + "': not a path inside the assets directory");
        // The library's own root, when set, wins over the renderer's asset root.
        const std::string path = (assetRoot_.empty() ? renderAssetRoot() : assetRoot_) + "/" + std::string(name);
        std::ifstream in(path);
        if (!in)
            return makeError("mesh '" + std::string(name) + "': cannot open " + path);
        // With exceptions turned off, a syntax error gives a discarded value, which is tested
        // next.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded())
            return makeError("mesh '" + std::string(name) + "': " + path + " is not valid JSON");
        auto r = meshFromJson(doc, std::string(name));
        if (!r)
            return makeError(r.error());
        made = std::move(*r);
    } else {
        return makeError("mesh '" + std::string(name) +
                         "' is neither a built-in shape (box, plane, quad, cylinder, sphere, capsule, ramp, ring) "
                         "nor a .json mesh file");
    }
    // Only successes are stored. A failing name is tried afresh, file access included, on each
    // get, so callers that ask repeatedly should remember the failure as MeshDrawer does.
    return add(std::string(name), std::move(made));
}

} // namespace sl
