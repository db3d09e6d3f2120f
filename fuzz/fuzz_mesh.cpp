// Mesh files: read, and what reads must hold together (every index names a vertex, every
// normal has unit length, the sphere holds every vertex), since the renderer draws it as is.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ws::render::MeshData m;
    std::string why;
    if (!ws::render::parseMesh(text, m, why)) {
        if (why.empty() || !m.vertices.empty() || !m.indices.empty()) std::abort();
        return 0;
    }
    if (m.vertices.empty() || m.indices.empty() || m.indices.size() % 3 != 0) std::abort();
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) std::abort();
    for (const auto& v : m.vertices) {
        if (std::fabs(v.normal.length() - 1) > 1e-3f) std::abort();
        if (v.position.length() > m.radius * 1.0001f + 1e-6f) std::abort();
    }
    return 0;
}
