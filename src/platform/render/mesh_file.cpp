// The mesh file reader (mesh_file.h): every check before anything is kept, so a bad file
// leaves nothing half read.
#include "platform/render/mesh_file.h"

#include <cmath>

#include "platform/data/json_util.h"

namespace ws::render {

namespace {

/// `j[key]` as finite floats; false with the reason in `why`.
bool readFloats(const nlohmann::json& j, const char* key, bool required, std::vector<float>& out, std::string& why) {
    out.clear();
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) why = std::string("has no \"") + key + "\" array";
        // A missing optional array succeeds with `out` empty; parseMesh takes that as no colours
        // and leaves the vertices white.
        return !required;
    }
    if (!it->is_array()) {
        why = std::string("\"") + key + "\" is not an array";
        return false;
    }
    // Three numbers make a vertex, so the limit is 65536 * 3 = 196608 numbers, tested before any
    // storage is reserved for them.
    if (it->size() > kMaxMeshVertices * 3) {
        why = std::string("\"") + key + "\" holds more than " + std::to_string(kMaxMeshVertices) + " vertices";
        return false;
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        // The test is made on the double, before narrowing: 1e300 is finite as a double but would
        // not fit a float. The 1e6 bound also keeps the squared lengths taken later well within
        // float range.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1e6) {
            why = std::string("\"") + key + "\" item " + std::to_string(i) + " is not a finite number";
            return false;
        }
        out.push_back(v.get<float>());
    }
    if (out.size() % 3 != 0) {
        why = std::string("\"") + key + "\" holds " + std::to_string(out.size()) + " numbers, not a multiple of 3";
        return false;
    }
    return true;
}

} // namespace

bool parseMesh(const std::string& text, MeshData& out, std::string& why) {
    // The result is emptied first and filled only at the very end; everything between works on
    // locals, so any early return leaves `out` empty.
    out = {};
    nlohmann::json j;
    std::string err = parseJsonChecked(text, j);
    if (!err.empty()) {
        why = err;
        return false;
    }
    if (!j.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    std::vector<float> pos, nrm, col;
    // The chain stops at the first array that fails, so `why` keeps that array's reason and is not
    // overwritten by a later one.
    if (!readFloats(j, "positions", true, pos, why) || !readFloats(j, "normals", true, nrm, why) ||
        !readFloats(j, "colors", false, col, why))
        return false;
    const size_t n = pos.size() / 3;
    if (n == 0) {
        why = "has no vertices";
        return false;
    }
    if (nrm.size() != pos.size()) {
        why = "has " + std::to_string(nrm.size() / 3) + " normals for " + std::to_string(n) + " positions";
        return false;
    }
    if (!col.empty() && col.size() != pos.size()) {
        why = "has " + std::to_string(col.size() / 3) + " colours for " + std::to_string(n) + " positions";
        return false;
    }
    auto it = j.find("indices");
    if (it == j.end() || !it->is_array()) {
        why = it == j.end() ? "has no \"indices\" array" : "\"indices\" is not an array";
        return false;
    }
    if (it->empty() || it->size() % 3 != 0) {
        why = "\"indices\" holds " + std::to_string(it->size()) + " indices, not a positive multiple of 3";
        return false;
    }
    // Six indices per allowed vertex gives 393216, or 131072 triangles: two for each vertex at the
    // limit.
    if (it->size() > kMaxMeshVertices * 6) {
        why = "\"indices\" holds more than " + std::to_string(kMaxMeshVertices * 6) + " indices";
        return false;
    }
    std::vector<uint32_t> idx;
    idx.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        // The sign is tested before the cast to unsigned, where -1 would turn into a huge number.
        // With 24 vertices, 23 passes and 24 is refused. As n is at most 65536, the narrowing to
        // 32 bits below loses nothing.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || uint64_t(v.get<int64_t>()) >= n) {
            why = "index " + std::to_string(i) + " (" + v.dump() + ") is not a vertex number from 0 to " +
                  std::to_string(n - 1);
            return false;
        }
        idx.push_back(uint32_t(v.get<int64_t>()));
    }
    std::vector<MeshVertex> verts(n);
    float radius = 0;
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& m = verts[i];
        m.position = {pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]};
        Vec3 nv{nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]};
        float len = nv.length();
        // Normals may have any length in the file, as they are scaled to 1 here: (0, 3, 4) has
        // length 5 and becomes (0, 0.6, 0.8). One too short to divide by fails the whole mesh; the
        // negated test would catch a NaN length too.
        if (!(len > 1e-6f)) {
            why = "normal " + std::to_string(i) + " has no direction";
            return false;
        }
        m.normal = nv * (1.0f / len);
        if (!col.empty()) {
            Vec3 c{col[3 * i], col[3 * i + 1], col[3 * i + 2]};
            if (c.x < 0 || c.y < 0 || c.z < 0 || c.x > 1 || c.y > 1 || c.z > 1) {
                why = "colour " + std::to_string(i) + " is outside 0..1";
                return false;
            }
            m.color = c;
        }
        // Measured from the origin, not from the middle of the vertices, so a mesh modelled off
        // centre gets a larger radius: a vertex at (3, 4, 0) makes it at least 5.
        radius = std::max(radius, m.position.length());
    }
    // Every check has passed by now, so the three fields are set together and agree with each
    // other.
    out.vertices = std::move(verts);
    out.indices = std::move(idx);
    out.radius = radius;
    return true;
}

bool loadMeshFile(const std::filesystem::path& file, MeshData& out, std::string& why) {
    // Emptied here too, because a file that cannot be read returns before parseMesh would do it.
    out = {};
    std::string text;
    if (!readTextFile(file, text, why)) {
        // The reader's own reason is wrapped in the new text, which is built in full before it
        // replaces `why`.
        why = "cannot be read (" + why + ")";
        return false;
    }
    return parseMesh(text, out, why);
}

} // namespace ws::render
