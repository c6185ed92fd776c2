/*
 * Checks the path from 3DS bytes to imported scenes and models: the guard that mends data, the
 * reader and the two import functions. Well-formed files mostly come from Scene3dsFixture and pass
 * through save and read; files that lib3ds would not write are assembled from Chunk values and
 * read from memory. The steps add their complaints to a problems list, so the tests look both at
 * what was imported and at what was reported. Positions change from (x, y, z) in the file to (x,
 * z, -y).
 */
#include "engine/scene/lib3ds/Lib3dsImport.h"
#include "engine/scene/lib3ds/Scene3dsGuard.h"
#include "engine/scene/lib3ds/Scene3dsReader.h"

#include "Scene3dsFixture.h"
#include "support/TempDir.h"

#include <lib3ds/camera.h>
#include <lib3ds/light.h>

#include <gtest/gtest.h>

namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Writes the fixture and reads it back the way the game does.
Lib3dsFilePtr roundTrip(Scene3dsFixture& fixture, std::vector<std::string>& problems) {
    TempDir dir;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(fixture.save("probe.3ds"));
    return read3dsFromFile("probe.3ds", problems);
}

// Chunks built byte by byte, for files lib3ds' writer would never make.
struct Chunk {
    uint16_t id;
    std::vector<uint8_t> data;
    std::vector<Chunk> children;

    // Own data comes first, then the children in order, each serialised by this same method. The
    // header needs the total size and is therefore put in front last.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = data;
        for (const Chunk& child : children) {
            std::vector<uint8_t> b = child.bytes();
            out.insert(out.end(), b.begin(), b.end());
        }
        // The size counts the six header bytes too, two of id and four of size. A chunk that holds
        // only 'A', 0 has size 8.
        uint32_t size = static_cast<uint32_t>(out.size() + 6);
        std::vector<uint8_t> header = {uint8_t(id),         uint8_t(id >> 8),
                                       uint8_t(size),       uint8_t(size >> 8),
                                       uint8_t(size >> 16), uint8_t(size >> 24)};
        out.insert(out.begin(), header.begin(), header.end());
        return out;
    }
};

// Low byte first, as 3DS files store numbers: 300 becomes 2C 01.
std::vector<uint8_t> words(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> out;
    for (uint16_t v : values)
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
    return out;
}

std::vector<uint8_t> threePoints() {
    std::vector<uint8_t> out = words({3});
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The floats are copied as they lie in memory, which matches the file on a little-endian
    // machine. With the count in front the result is 2 + 36 = 38 bytes.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(points);
    out.insert(out.end(), raw, raw + sizeof points);
    return out;
}

// A file with one object "A": three points, the given faces (a, b, c) and
// one material group "m" naming the given face numbers.
std::vector<uint8_t> handMadeFile(std::initializer_list<uint16_t> faceWords,
                                  std::initializer_list<uint16_t> group, bool withPoints = true) {
    // Each face takes four words, its three point indices and one more that the tests leave at 0,
    // so eight words make two faces.
    std::vector<uint8_t> faces = words({uint16_t(faceWords.size() / 4)});
    std::vector<uint8_t> faceBytes = words(faceWords);
    faces.insert(faces.end(), faceBytes.begin(), faceBytes.end());
    // The material name with its terminating zero, then the count, then the face numbers.
    std::vector<uint8_t> groupData = {'m', 0};
    std::vector<uint8_t> groupWords = words({uint16_t(group.size())});
    std::vector<uint8_t> entries = words(group);
    groupData.insert(groupData.end(), groupWords.begin(), groupWords.end());
    groupData.insert(groupData.end(), entries.begin(), entries.end());
    Chunk triangles{0x4100, {}, {}};
    if (withPoints)
        triangles.children.push_back({0x4110, threePoints(), {}});
    // The material group is a child of the face list chunk and so follows the faces it refers to.
    triangles.children.push_back({0x4120, faces, {{0x4130, groupData, {}}}});
    Chunk object{0x4000, {'A', 0}, {triangles}};
    Chunk file{0x4D4D, {}, {{0x3D3D, {}, {object}}}};
    return file.bytes();
}

TEST(SceneImportTest, SceneObjectsSwapAxesMirrorUvAndNegateNormals) {
    Scene3dsFixture fixture;
    addProbeMesh(fixture, "probe");
    std::vector<std::string> problems;
    Lib3dsFilePtr file = roundTrip(fixture, problems);
    ASSERT_TRUE(file);
    ImportedScene scene = importScene(*file, SceneParts::Objects, problems);
    ASSERT_EQ(scene.objects.size(), 1u);
    const ImportedObject& object = *scene.objects[0];
    EXPECT_EQ(object.name, "probe");
    ASSERT_EQ(object.mesh.vertexCount, 4);
    ASSERT_EQ(object.mesh.faceCount, 2);
    // Point 3 is (1, 2, 3) in the file, three different values, so that a wrong swap or sign
    // shows.
    expectNear(object.mesh.vertices[3].position, {1, 3, -2});
    EXPECT_FLOAT_EQ(object.mesh.vertices[3].uv[0].u, 0.25f);
    EXPECT_FLOAT_EQ(object.mesh.vertices[3].uv[0].v, -0.75f);
    EXPECT_EQ(object.mesh.faces[1].indices[1], 3);
    // The file's triangle lies in z = 0; after the swap in y = 0, and its
    // negated normals, of the face as of the vertex, point up as the file
    // meant: the planar shadow picks faces by them.
    expectNear(object.mesh.faces[0].normal, {0, 1, 0});
    expectNear(object.mesh.vertices[0].normal, {0, 1, 0});
    EXPECT_TRUE(problems.empty());
}

TEST(SceneImportTest, GuiModelsTurnFacesFlipVAndReportTheirTop) {
    Scene3dsFixture fixture;
    addProbeMesh(fixture, "model");
    std::vector<std::string> problems;
    Lib3dsFilePtr file = roundTrip(fixture, problems);
    ASSERT_TRUE(file);
    MeshData mesh;
    // Starts at a value the test does not expect, so a top left unset would show.
    float top = -1;
    ASSERT_TRUE(importGuiModel(*file, mesh, top, problems));
    EXPECT_FLOAT_EQ(mesh.vertices[3].uv[0].u, 0.25f);
    // 1 - 0.75, where the scene import gives -0.75 for the same texel.
    EXPECT_FLOAT_EQ(mesh.vertices[3].uv[0].v, 0.25f);
    // Face 0 is 0, 1, 2 in the file. Its last two corners change places, yet the normals below
    // still point up.
    EXPECT_EQ(mesh.faces[0].indices[1], 2);
    EXPECT_EQ(mesh.faces[0].indices[2], 1);
    expectNear(mesh.faces[0].normal, {0, 1, 0});
    expectNear(mesh.vertices[0].normal, {0, 1, 0});
    EXPECT_FLOAT_EQ(top, 0.5f);
}

TEST(SceneImportTest, MaterialOfTheFirstFaceDecidesTextureSidesAndLighting) {
    struct Case {
        const char* name;
        const char* faceMaterial;
        bool selfIllum, twoSided;
        const char* texture;
        bool lit;
    };
    // A face without a material name passes silently; a name that the file lacks is reported once.
    // Both give no texture and no lighting. Self-illumination turns lighting off but keeps the
    // texture.
    const Case cases[] = {
        {"no material", "", false, false, "", false},
        {"missing material", "gone", false, false, "", false},
        {"lit textured", "wood", false, false, "wood.png", true},
        {"self-illuminated two-sided", "wood", true, true, "wood.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene3dsFixture fixture;
        // Added in every case, so the first two rows show that a material counts only when a face
        // names it.
        Lib3dsMaterial* material = fixture.addMaterial("wood", "wood.png");
        material->self_illum = c.selfIllum;
        material->two_sided = c.twoSided;
        material->diffuse[1] = 0.5f;
        material->transparency = 0.25f;
        addProbeMesh(fixture, "probe", c.faceMaterial);
        std::vector<std::string> problems;
        Lib3dsFilePtr file = roundTrip(fixture, problems);
        ASSERT_TRUE(file);
        ImportedScene scene = importScene(*file, SceneParts::Objects, problems);
        ASSERT_EQ(scene.objects.size(), 1u);
        const ImportedObject& object = *scene.objects[0];
        EXPECT_EQ(object.textureName, c.texture);
        EXPECT_EQ(object.lit, c.lit);
        EXPECT_EQ(object.twoSided, c.twoSided);
        EXPECT_EQ(problems.size(), std::string(c.faceMaterial) == "gone" ? 1u : 0u);
        if (*c.texture) {
            // The tolerance leaves room for rounding on the way through the file. Transparency
            // arrives unchanged as the fourth component, not as 1 - 0.25.
            EXPECT_NEAR(object.diffuse[1], 0.5f, 0.01f);
            EXPECT_NEAR(object.diffuse[3], 0.25f, 0.01f);
        }
    }
}

TEST(SceneImportTest, LightsAndCamerasComeOnlyWhenAskedForAndAreTurnedLikePoints) {
    Scene3dsFixture fixture;
    addProbeMesh(fixture, "probe");
    Lib3dsLight* light = lib3ds_light_new("sun");
    light->position[0] = 1, light->position[1] = 2, light->position[2] = 3;
    light->color[0] = 0.5f;
    lib3ds_file_insert_light(fixture.file(), light);
    fixture.addNode(lib3ds_node_new_light(), "sun");
    Lib3dsCamera* camera = lib3ds_camera_new("eye");
    camera->target[1] = 5;
    camera->fov = 45;
    lib3ds_file_insert_camera(fixture.file(), camera);
    fixture.addNode(lib3ds_node_new_camera(), "eye");
    std::vector<std::string> problems;
    Lib3dsFilePtr file = roundTrip(fixture, problems);
    ASSERT_TRUE(file);

    ImportedScene objectsOnly = importScene(*file, SceneParts::Objects, problems);
    EXPECT_EQ(objectsOnly.objects.size(), 1u);
    EXPECT_TRUE(objectsOnly.lights.empty());
    EXPECT_TRUE(objectsOnly.cameras.empty());

    // A second import of the same file, so the first must have left it intact. Light position and
    // camera target change axes as points do: (0, 5, 0) becomes (0, 0, -5).
    ImportedScene rest = importScene(*file, SceneParts::Lights | SceneParts::Cameras, problems);
    EXPECT_TRUE(rest.objects.empty());
    ASSERT_EQ(rest.lights.size(), 1u);
    expectNear(rest.lights[0].position, {1, 3, -2});
    EXPECT_FLOAT_EQ(rest.lights[0].colour[0], 0.5f);
    ASSERT_EQ(rest.cameras.size(), 1u);
    expectNear(rest.cameras[0].target, {0, 0, -5});
    EXPECT_FLOAT_EQ(rest.cameras[0].fieldOfView, 45);
}

TEST(SceneImportTest, NodesStayInFileOrderWhateverTheirParents) {
    Scene3dsFixture fixture;
    // "zeta" comes before "alpha", so sorting by name would show. The two take ids 0 and 1, which
    // makes 2 the loop node's own id.
    addProbeMesh(fixture, "zeta");
    addProbeMesh(fixture, "alpha");
    // A node that names itself as its parent.
    fixture.addNode(lib3ds_node_new_object(), "loop", 2);
    // addMesh adds a second node of this name, with id 3, which is why four objects come out of
    // three meshes.
    fixture.addMesh("loop", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 1, 2}});
    std::vector<std::string> problems;
    Lib3dsFilePtr file = roundTrip(fixture, problems);
    ASSERT_TRUE(file);
    ImportedScene scene = importScene(*file, SceneParts::Objects, problems);
    ASSERT_EQ(scene.objects.size(), 4u);
    EXPECT_EQ(scene.objects[0]->name, "zeta");
    EXPECT_EQ(scene.objects[1]->name, "alpha");
    EXPECT_EQ(scene.objects[2]->name, "loop");
}

// Object "A" whose face list promises two faces but whose data ends one
// byte into the second: lib3ds reads that byte as a point index of 255.
std::vector<uint8_t> faceListCutInsideAnIndex() {
    // The count 2, one whole face with its fourth word, then a single byte of the second face.
    std::vector<uint8_t> faces = words({2, 0, 1, 2, 0});
    faces.push_back(0xFF);
    Chunk triangles{0x4100, {}, {{0x4110, threePoints(), {}}, {0x4120, faces, {}}}};
    Chunk object{0x4000, {'A', 0}, {triangles}};
    return Chunk{0x4D4D, {}, {{0x3D3D, {}, {object}}}}.bytes();
}

TEST(SceneImportTest, FacesNamingMissingPointsAreLeftOutAndReported) {
    Scene3dsFixture fixture;
    fixture.addMesh("probe", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {},
                    {{0, 1, 2}, {0, 1, 900}, {2, 1, 0}});
    std::vector<std::string> problems;
    Lib3dsFilePtr file = roundTrip(fixture, problems);
    ASSERT_TRUE(file);
    ImportedScene scene = importScene(*file, SceneParts::Objects, problems);
    ASSERT_EQ(scene.objects.size(), 1u);
    // Three points allow indices 0 to 2, so the face with 900 goes and the third face moves up
    // into its place.
    EXPECT_EQ(scene.objects[0]->mesh.faceCount, 2);
    EXPECT_EQ(scene.objects[0]->mesh.faces[1].indices[0], 2);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"probe\": 1 faces with a point index out of range"),
              std::string::npos);
}

TEST(SceneImportTest, MeshesTooBigForSixteenBitIndicesAreLeftOut) {
    // A file cannot count that many points; a file built in memory can.
    Scene3dsFixture fixture;
    // More than 65535, the highest 16-bit value. The small mesh added after it shows that the rest
    // of the scene still comes through.
    std::vector<std::vector<float>> points(70000, std::vector<float>{0, 0, 0});
    fixture.addMesh("huge", points, {}, {{0, 1, 2}});
    addProbeMesh(fixture, "small");
    std::vector<std::string> problems;
    ImportedScene scene = importScene(*fixture.file(), SceneParts::Objects, problems);
    ASSERT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(scene.objects[0]->name, "small");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"huge\": more than 65535 points"), std::string::npos);
}

TEST(SceneImportTest, GuardMendsMaterialGroupsAndFaceListsLib3dsCannotTake) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int faces;
        bool reported;
    };
    // The face counts are those left after mending. In the fourth case point 5 does not exist
    // among three points, so one of the two faces remains, and the group names the very face that
    // goes. Without points no face can stay.
    const Case cases[] = {
        {"sound", handMadeFile({0, 1, 2, 0}, {0}), 1, false},
        {"group names a missing face", handMadeFile({0, 1, 2, 0}, {7, 0, 300}), 1, true},
        {"group names only missing faces", handMadeFile({0, 1, 2, 0}, {9}), 1, true},
        {"face names a missing point", handMadeFile({0, 1, 2, 0, 0, 5, 1, 0}, {1}), 1, true},
        {"faces without points", handMadeFile({0, 1, 2, 0}, {0}, false), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        Lib3dsFilePtr file = read3dsFromMemory(c.bytes, problems);
        ASSERT_TRUE(file);
        EXPECT_EQ(!problems.empty(), c.reported);
        // The hand-made files have no keyframer nodes; lend one.
        Lib3dsNode node{};
        node.type = LIB3DS_OBJECT_NODE;
        std::strcpy(node.name, "A");
        // The node lives on the stack, while the file frees its node list as its own. That is why
        // nodes goes back to null before the ASSERT below, which could leave the test and destroy
        // the file.
        file->nodes = &node;
        ImportedScene direct = importScene(*file, SceneParts::Objects, problems);
        file->nodes = nullptr;
        ASSERT_EQ(direct.objects.size(), 1u);
        EXPECT_EQ(direct.objects[0]->mesh.faceCount, c.faces);
    }
}

TEST(SceneImportTest, GuardMendsAnIndexCutByTheEndOfTheData) {
    std::vector<uint8_t> bytes = faceListCutInsideAnIndex();
    std::vector<std::string> problems;
    // The guard edits bytes in place and returns true here: the data was mended, not refused.
    EXPECT_TRUE(guard3dsMeshes(bytes, problems));
    EXPECT_EQ(bytes.back(), 0); // the index lib3ds reads is now 0
    EXPECT_EQ(problems.size(), 1u);
}

TEST(SceneImportTest, BrokenDataFailsCleanlyEveryTime) {
    std::vector<uint8_t> sound = handMadeFile({0, 1, 2, 0}, {0});
    std::vector<uint8_t> truncated(sound.begin(), sound.begin() + sound.size() / 2);
    std::vector<uint8_t> zeroSized = sound;
    // Bytes 0 to 5 are the outer chunk's header and 6 and 7 the id of the chunk inside it, so that
    // chunk's size lies at 8 to 11. A size of 0 is less than the six bytes of the header itself.
    zeroSized[8] = zeroSized[9] = zeroSized[10] = zeroSized[11] = 0; // MDATA's size
    std::vector<uint8_t> notA3ds = {'P', 'K', 3, 4, 20, 0, 0, 0, 1, 2};
    // lib3ds' own chunk reader gave up for good after a few dozen failed reads.
    for (int round = 0; round < 100; ++round) {
        for (const auto* bytes : {&truncated, &zeroSized, &notA3ds}) {
            std::vector<std::string> problems;
            Lib3dsFilePtr file = read3dsFromMemory(*bytes, problems);
            // Damaged data may still yield a file. The test asks only that a missing file comes
            // with a report, in each of the rounds.
            if (!file) {
                EXPECT_FALSE(problems.empty());
            }
        }
    }
    std::vector<std::string> problems;
    EXPECT_FALSE(read3dsFromFile("/nonexistent/dir/scene.3ds", problems));
    EXPECT_FALSE(problems.empty());
}

} // namespace
