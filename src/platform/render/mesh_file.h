// Our own small mesh format, for smooth shapes that primitives cannot give (animal bodies).
// A mesh file is JSON under assets/meshes/, named without the extension ("animals/stag_body"
// is assets/meshes/animals/stag_body.json):
//   {"positions": [x, y, z, ...], "normals": [x, y, z, ...], "colors": [r, g, b, ...],
//    "indices": [a, b, c, ...]}
// One normal per position; colours (0..1) are optional, one per position, white without them;
// indices list triangles, each wound clockwise seen from outside as the primitives are. A
// ShapeRenderer stretches the mesh by its `size` as it stretches a unit primitive, so a
// file modelled inside the unit cube (-0.5..0.5) shows at `size` metres.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/meshes.h"

namespace ws::render {

/// Most vertices a mesh file may hold: animals use a few hundred.
inline constexpr size_t kMaxMeshVertices = 65536;

/// A mesh as read: vertices and triangle indices, and a sphere around the vertices.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    /// Largest distance of a vertex from the origin, in the file's units.
    float radius = 0;
};

/// Reads a mesh from JSON text. False with the reason in `why` (malformed JSON, a missing or
/// mistyped array, counts that do not match, a number that is not finite, an index past the
/// vertices, a degenerate normal, too many vertices, no triangles); `out` is then empty.
bool parseMesh(const std::string& text, MeshData& out, std::string& why);
/// Reads a mesh file; as parseMesh, and "cannot be read" for a missing or unreadable file.
bool loadMeshFile(const std::filesystem::path& file, MeshData& out, std::string& why);

} // namespace ws::render
