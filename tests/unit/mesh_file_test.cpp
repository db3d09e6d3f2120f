// The mesh file reader: a good file in full, and a table of bad ones that each give a reason
// and nothing half read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/render/mesh_file.h"

using namespace ws;
using namespace ws::render;

namespace {

// One triangle, coloured, the smallest whole mesh.
const char* kTriangle = R"({"positions": [0, 0, 0, 0, 1, 0, 2, 0, 0],
  "normals": [0, 0, -3, 0, 0, -1, 0, 0, -1], "colors": [1, 0, 0, 0, 1, 0, 0, 0, 1], "indices": [0, 1, 2]})";

// The arrays are flat, three numbers to a vertex, so nine numbers make three vertices. The y of
// vertex 1, the normal of vertex 0 and the blue of vertex 2 are picked because a reader that mixed
// up the grouping would get them wrong.
TEST(MeshFile, ReadsPositionsUnitNormalsColoursAndTheSphereAround) {
    MeshData m;
    std::string why;
    // Asserted, not expected: the lines below index into the vertices, and a refused file leaves
    // that list empty.
    ASSERT_TRUE(parseMesh(kTriangle, m, why)) << why;
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(m.vertices[1].position.y, 1);
    EXPECT_FLOAT_EQ(m.vertices[0].normal.z, -1); // normalised from -3
    EXPECT_FLOAT_EQ(m.vertices[2].color.z, 1);
    // The sphere is centred on the origin, not on the middle of the mesh. Vertex 1 lies 1 away and
    // vertex 2, at (2, 0, 0), lies 2 away, so the farthest vertex gives 2.
    EXPECT_FLOAT_EQ(m.radius, 2);
}

// Leaving the "colors" key out is allowed, while giving it with the wrong number of entries is
// refused in the table below.
TEST(MeshFile, ColoursAreOptionalAndWhiteWithout) {
    MeshData m;
    std::string why;
    ASSERT_TRUE(parseMesh(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1],
                               "indices": [0, 2, 1]})",
                          m, why))
        << why;
    EXPECT_FLOAT_EQ(m.vertices[0].color.x, 1);
    EXPECT_FLOAT_EQ(m.vertices[0].color.y, 1);
}

// A row's reason is a fragment looked for anywhere in the message, so the wording around it may
// change. Some rows have more than one fault and so also fix the order of the checks: with two
// numbers in both "positions" and "normals", the positions are the ones complained about.
TEST(MeshFile, RefusesMalformedFilesWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Index faults name the zero-based place and then the value. With three vertices, [0, 1, 3]
    // gives "index 2 (3)": place 2 holds 3, and the highest vertex number is 2.
    const Case cases[] = {
        {"", "1:1"},
        {"[1, 2, 3]", "not a JSON object"},
        {R"({"normals": [0,0,1], "indices": [0,0,0]})", "no \"positions\""},
        {R"({"positions": {"x": 1}, "normals": [], "indices": []})", "\"positions\" is not an array"},
        {R"({"positions": [0,0], "normals": [0,0], "indices": [0,0,0]})", "not a multiple of 3"},
        {R"({"positions": [0,0,"a"], "normals": [0,0,1], "indices": [0,0,0]})", "item 2 is not a finite number"},
        {R"({"positions": [0,0,1e400], "normals": [0,0,1], "indices": [0,0,0]})", "1e400"},
        {R"({"positions": [], "normals": [], "indices": [0,1,2]})", "no vertices"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1], "indices": [0,1,2]})", "1 normals for 3 positions"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "colors": [1,1,1],
             "indices": [0,1,2]})",
         "1 colours for 3 positions"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1]})", "no \"indices\""},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,1]})",
         "not a positive multiple of 3"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": []})",
         "not a positive multiple of 3"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,1,3]})",
         "index 2 (3) is not a vertex number from 0 to 2"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,-1,2]})",
         "index 1 (-1)"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "indices": [0,1.5,2]})",
         "index 1 (1.5)"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,0, 0,0,1], "indices": [0,1,2]})",
         "normal 1 has no direction"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,1, 0,0,1], "colors": [1,1,1, 2,0,0, 1,1,1],
             "indices": [0,1,2]})",
         "colour 1 is outside 0..1"},
    };
    for (const Case& c : cases) {
        MeshData m;
        // A leftover value, so that the zero checked below proves the reader clears the radius on
        // failure. A fresh mesh could pass without that.
        m.radius = 7;
        std::string why;
        EXPECT_FALSE(parseMesh(c.text, m, why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " gave: " << why;
        EXPECT_TRUE(m.vertices.empty() && m.indices.empty() && m.radius == 0) << c.text;
    }
}

// The reason is compared whole and holds no path, so a caller that wants the file named has to add
// it, as the asset tests below do.
TEST(MeshFile, AMissingFileCannotBeRead) {
    MeshData m;
    std::string why;
    EXPECT_FALSE(loadMeshFile(std::filesystem::temp_directory_path() / "ws_no_such_mesh.json", m, why));
    EXPECT_EQ(why, "cannot be read (no such file)");
}

TEST(MeshFile, EveryShippedAnimalMeshReadsAndStaysSmall) {
    // The iterator visits whatever lies directly in the folder, so a stray file that is not a mesh
    // fails the test too.
    const auto dir = std::filesystem::path(WS_TEST_DATA_DIR) / ".." / ".." / "assets" / "meshes" / "animals";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        MeshData m;
        std::string why;
        // The limit on the radius below is half the diagonal of a unit cube centred on the origin,
        // sqrt(3) / 2 = 0.866, rounded up.
        ASSERT_TRUE(loadMeshFile(e.path(), m, why)) << e.path() << ": " << why;
        // Fitted into the unit cube the shape stretches.
        EXPECT_LE(m.radius, 0.87f) << e.path();
        // Three indices make a triangle. The division is exact, since the reader refuses other
        // counts.
        EXPECT_LE(m.indices.size() / 3, 800u) << e.path();
        ++files;
    }
    // Without a least count, an empty folder would pass with nothing checked.
    EXPECT_GE(files, 15 * 4);
}

// The triangle limit is compared in whole numbers on the index counts: a full mesh of 700
// triangles has 2100 indices, which allows the far one 1470, or 490 triangles.
TEST(MeshFile, EveryShippedAnimalMeshHasAFarOneOfFewerTrianglesInTheSameCube) {
    const auto dir = std::filesystem::path(WS_TEST_DATA_DIR) / ".." / ".." / "assets" / "meshes" / "animals";
    int pairs = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string stem = e.path().stem().string();
        // Far meshes are visited as partners of their full ones. Without this skip, "x_far" would
        // be searched for its own "x_far_far.json". The size test comes first so that the
        // subtraction cannot wrap below zero.
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_far") == 0) continue;
        MeshData full, far;
        std::string why;
        ASSERT_TRUE(loadMeshFile(e.path(), full, why)) << e.path() << ": " << why;
        const auto farFile = dir / (stem + "_far.json");
        ASSERT_TRUE(loadMeshFile(farFile, far, why)) << farFile << ": " << why;
        // Thin tubes of four points (antler tines) keep theirs, so a head of antlers keeps most.
        EXPECT_LE(far.indices.size() * 10, full.indices.size() * 7) << stem << ": at most 70 % of the triangles";
        EXPECT_GE(far.indices.size() / 3, 20u) << stem << ": still a shape";
        // Fitted into the full mesh's cube, so the shape's size stretches both alike: the far
        // one reaches nearly as far on every axis and never past it.
        for (int axis = 0; axis < 3; ++axis) {
            // The bounds start inside out, low at 1 and high at -1, so the first vertex replaces
            // both. That works because the radius limit of 0.87 keeps coordinates within 1 of the
            // origin.
            float lo = 1, hi = -1, farLo = 1, farHi = -1;
            auto get = [axis](const MeshVertex& v) { return axis == 0 ? v.position.x : axis == 1 ? v.position.y : v.position.z; };
            for (const MeshVertex& v : full.vertices) lo = std::min(lo, get(v)), hi = std::max(hi, get(v));
            for (const MeshVertex& v : far.vertices) farLo = std::min(farLo, get(v)), farHi = std::max(farHi, get(v));
            // The small margin allows for rounding in the stored numbers.
            EXPECT_GE(farLo, lo - 1e-4f) << stem << " axis " << axis;
            EXPECT_LE(farHi, hi + 1e-4f) << stem << " axis " << axis;
            // If the full mesh spans -0.5 to 0.5 on an axis, the far one must span more than 0.7
            // there.
            EXPECT_GT(farHi - farLo, 0.7f * (hi - lo)) << stem << " axis " << axis;
        }
        ++pairs;
    }
    EXPECT_GE(pairs, 15 * 4);
}

} // namespace
