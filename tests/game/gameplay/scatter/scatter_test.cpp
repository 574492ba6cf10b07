// Breaking meshes into thick fragments: fragment growth, subdivision of large triangles, the
// thickened shape, naming and placement, commands and instructions, skipped objects, and a job
// spread over frames making the same pieces as one run at once.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/application/random.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/gameplay/scatter/non_scatterable_game_object_script.h"
#include "game/gameplay/scatter/scatter.h"
#include "game/gameplay/scatter/scatter_override_example.h"
#include "support/engine_fixture.h"

namespace {

using KrellScatter::Scatter;
using KrellScatter::ScatterCommands;
using testing_support::EngineFixture;

// A flat grid in the x-z plane: `cells` x `cells` squares of `cell` units, two triangles each,
// vertices shared between neighbouring squares.
std::shared_ptr<engine::Mesh> Grid(int cells, float cell) {
  auto mesh = std::make_shared<engine::Mesh>("Grid");
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uv;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      positions.emplace_back(static_cast<float>(x) * cell, 0.f, static_cast<float>(z) * cell);
      uv.emplace_back(static_cast<float>(x) / static_cast<float>(cells),
                      static_cast<float>(z) / static_cast<float>(cells));
    }
  std::vector<std::uint32_t> indices;
  auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x)
      indices.insert(indices.end(),
                     {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
  mesh->SetVertices(std::move(positions));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(indices), 0);
  mesh->RecalculateNormals();
  return mesh;
}

// The mesh may be shared: the budgeted test gives one grid to two objects in turn. The material is
// new on every call, so finding the same pointer on a fragment proves it came from this very
// object.
engine::SceneObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                engine::Transform* parent = nullptr) {
  auto* o = engine::SceneObject::Create(name);
  if (parent != nullptr) o->GetTransform().SetParent(parent, false);
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  auto material = std::make_shared<engine::Material>("Stone");
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return o;
}

// A fragment's mesh read back: its first half of vertices is the front, the second the back.
struct FragmentShape {
  std::string name;
  int vertexCount = 0;
  std::vector<std::array<std::uint32_t, 3>> front, back, sides;
  // Borrowed from the filter's shared pointer, so it is usable only while something still holds
  // the mesh. Read it before the fragment is destroyed.
  const engine::Mesh* mesh = nullptr;
};

// Sorts a fragment's triangles by where their corners lie in the vertex list. This rests on the
// two halves being equal in size and in the same order, so that vertex i and vertex v + i are a
// front and back pair.
FragmentShape ReadFragment(engine::SceneObject& o) {
  FragmentShape f;
  f.name = o.Name();
  f.mesh = o.GetComponent<engine::MeshFilter>()->mesh.get();
  f.vertexCount = f.mesh->VertexCount();
  const auto v = static_cast<std::uint32_t>(f.vertexCount / 2);
  const auto& idx = f.mesh->GetTriangles(0);
  // Testing i + 2 rather than subtracting from size() avoids unsigned wrap-around on an empty
  // list.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    std::array<std::uint32_t, 3> t{idx[i], idx[i + 1], idx[i + 2]};
    // With 6 vertices v is 3: (0, 1, 2) has no back corner and is front, (3, 5, 4) has three and
    // is back, and (0, 1, 4) has one, so it joins the two halves and is a side.
    int backCorners = (t[0] >= v) + (t[1] >= v) + (t[2] >= v);
    (backCorners == 0 ? f.front : backCorners == 3 ? f.back : f.sides).push_back(t);
  }
  return f;
}

// The fragments now in the scene, by their number.
std::map<int, FragmentShape> Fragments() {
  // Keyed by number, so Krell_10 sorts after Krell_9 as it would not by name. Two fragments with
  // the same number would collapse into one entry, which the tests notice when they compare the
  // size with NewGameObjects.
  std::map<int, FragmentShape> out;
  for (auto* filter : engine::FindObjectsOfType<engine::MeshFilter>()) {
    const std::string& name = filter->GetSceneObject().Name();
    // The prefix must stand at position 0, so KrellDebris_4 does not match. The name is tested
    // before the mesh is read, which lets objects whose filter has no mesh, such as the one from
    // Host(), pass through unharmed.
    if (name.rfind("Krell_", 0) == 0) out[std::stoi(name.substr(6))] = ReadFragment(filter->GetSceneObject());
  }
  return out;
}

// Edges of the front triangles used by no other front triangle.
int BoundaryEdges(const std::vector<std::array<std::uint32_t, 3>>& front) {
  // Counts uses per edge, with the smaller index first so that both directions of an edge share a
  // key. For (0, 1, 2) and (0, 2, 3) the diagonal 0-2 is counted twice and the other four edges
  // once, giving 4. Edges match by index, not by position, so duplicated vertices would turn an
  // inner edge into two boundary edges.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (const auto& t : front)
    for (int e = 0; e < 3; ++e) {
      auto a = t[static_cast<std::size_t>(e)], b = t[static_cast<std::size_t>((e + 1) % 3)];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  int boundary = 0;
  for (const auto& [edge, count] : uses) boundary += count == 1;
  return boundary;
}

// Sums the front triangles' areas. The largest value is only raised here, not reset, so one
// variable can be carried across many fragments and the caller must give it a starting value.
float FrontArea(const FragmentShape& f, float* largest = nullptr) {
  float sum = 0.f;
  const auto& p = f.mesh->Vertices();
  for (const auto& t : f.front) {
    // The cross product's length is the area of the parallelogram on two edges, and the triangle
    // is half of it.
    float a = 0.5f * glm::length(glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]));
    sum += a;
    if (largest) *largest = std::max(*largest, a);
  }
  return sum;
}

class ScatterTest : public EngineFixture {
 protected:
  // googletest builds a new fixture for each test, so each one starts from the same random state
  // whatever ran before it.
  ScatterTest() { engine::Random::InitState(7); }

  // The host is separate from the object being broken, because that object is destroyed by the job
  // while the host has to outlive it.
  engine::Component* Host() {
    auto* o = engine::SceneObject::Create("Host");
    return o->AddComponent<engine::MeshFilter>();  // any component can host the job's routine
  }
};

TEST_F(ScatterTest, CubeBreaksIntoThickFragmentsOfOneToThreeTriangles) {
  auto* parent = engine::SceneObject::Create("Shelf");
  auto* cube = MeshObject("Cube", engine::Primitives::Box(glm::vec3(0.5f)), &parent->GetTransform());
  cube->GetTransform().SetPosition({1.f, 2.f, 3.f});
  cube->GetTransform().SetEulerAngles({0.f, 30.f, 0.f});
  auto material = cube->GetComponent<engine::MeshRenderer>()->SharedMaterial();

  Scatter::Stats stats = Scatter::Run(ScatterCommands::From(*cube));
  auto fragments = Fragments();

  EXPECT_EQ(stats.SourceTriangles, 12);
  // A fatal check, since the later ones read the first and last map entries, which do not exist in
  // an empty map.
  ASSERT_EQ(stats.NewGameObjects, static_cast<int>(fragments.size()));
  ASSERT_FALSE(fragments.empty());
  EXPECT_EQ(fragments.begin()->first, 1);
  // Map keys are unique, so a lowest key of 1 and a highest key equal to the size leave no room
  // for a gap.
  EXPECT_EQ(fragments.rbegin()->first, static_cast<int>(fragments.size()));  // Krell_1 .. Krell_k, no gaps
  int frontTotal = 0, trianglesTotal = 0;
  for (const auto& [number, f] : fragments) {
    SCOPED_TRACE(f.name);
    EXPECT_GE(f.front.size(), 1u);
    EXPECT_LE(f.front.size(), 3u);  // maxTris 2: a quota of 1 to 3
    EXPECT_EQ(f.back.size(), f.front.size());
    // Each boundary edge carries a wall of two triangles. A single front triangle has 3 such edges
    // and so 6 side triangles, 8 triangles in all with its front and back.
    EXPECT_EQ(f.sides.size(), 2u * static_cast<std::size_t>(BoundaryEdges(f.front)));
    frontTotal += static_cast<int>(f.front.size());
    trianglesTotal += static_cast<int>(f.front.size() + f.back.size() + f.sides.size());
    // In the cube's place, under its parent, with its material and a box around the piece.
    engine::SceneObject* o = engine::FindObjectByName(f.name);
    EXPECT_EQ(o->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_LT(glm::length(o->GetTransform().Position() - glm::vec3(1.f, 2.f, 3.f)), 1e-5f);
    // The dot product of two unit quaternions is near 1 when they hold the same rotation. The cube
    // can still be read here because no frame has ended since Run().
    EXPECT_GT(glm::dot(o->GetTransform().Rotation(), cube->GetTransform().Rotation()), 0.99999f);
    EXPECT_EQ(o->GetComponent<engine::MeshRenderer>()->SharedMaterial(), material);
    auto* box = o->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), f.mesh->GetBounds().Size());
  }
  EXPECT_EQ(frontTotal, 12);  // no cube triangle is over 0.4, so none was split
  EXPECT_EQ(stats.NewTriangles, trianglesTotal);

  EXPECT_TRUE(cube->IsDestroyed() || engine::FindObjectByName("Cube") != nullptr);
  RunFrame();
  EXPECT_EQ(engine::FindObjectByName("Cube"), nullptr);  // destroyed at the end of the frame
}

TEST_F(ScatterTest, BackFaceIsPushedBackByTheThicknessAndDrawnInTowardsTheCentre) {
  auto* quad = MeshObject("Tile", engine::Primitives::Quad(glm::vec2(0.4f)));
  // The last two arguments are the thickness range checked against the depth below. The tile's
  // triangles have an area of 0.08 each, well under the target area of 0.4, so they are not split.
  Scatter::Run(*quad, 50, 0.4f, 0.3f, 0.35f);
  auto fragments = Fragments();
  ASSERT_FALSE(fragments.empty());
  for (const auto& [number, f] : fragments) {
    SCOPED_TRACE(f.name);
    const auto& p = f.mesh->Vertices();
    const int v = f.vertexCount / 2;
    glm::vec3 centre(0.f);
    for (const auto& t : f.front) centre += p[t[0]] + p[t[1]] + p[t[2]];
    // The average is taken over triangle corners, not over distinct vertices: a fragment of two
    // triangles sums six corners and divides by 6, so the ends of the shared diagonal weigh
    // double.
    centre /= static_cast<float>(3 * f.front.size());
    std::optional<float> depth;
    for (int i = 0; i < v; ++i) {
      const auto front = static_cast<std::size_t>(i), back = static_cast<std::size_t>(v + i);
      // back = 0.8 front + 0.2 centre - N d, with N the quad's facing (+y).
      glm::vec3 offset = p[back] - (0.8f * p[front] + 0.2f * centre);
      // The thickness runs along y alone, so x and z show only the pull towards the centre: a
      // front corner 0.2 away from it in x has its back corner 0.16 away.
      EXPECT_NEAR(offset.x, 0.f, 1e-5f);
      EXPECT_NEAR(offset.z, 0.f, 1e-5f);
      // The thickness is random within the range, so the first vertex sets the value the rest of
      // the fragment is held to.
      if (!depth) depth = -offset.y;
      EXPECT_NEAR(-offset.y, *depth, 1e-5f);  // one thickness per fragment
      EXPECT_EQ(f.mesh->Normals()[back], -f.mesh->Normals()[front]);
      // The back's texture coordinates are mirrored through the middle of the texture: (0.25, 1)
      // becomes (0.75, 0).
      EXPECT_EQ(f.mesh->Uv()[back], glm::vec2(1.f) - f.mesh->Uv()[front]);
    }
    EXPECT_GE(*depth, 0.3f - 1e-5f);
    EXPECT_LE(*depth, 0.35f + 1e-5f);
    // Back triangles wind the other way: they face -y.
    const auto& b = f.back.front();
    EXPECT_LT(glm::cross(p[b[1]] - p[b[0]], p[b[2]] - p[b[0]]).y, 0.f);
    // A fragment of both triangles has walls on the four outer edges only, not on the diagonal.
    if (f.front.size() == 2) {
      // Four outer edges with two wall triangles each make 8. Walls on the diagonal as well would
      // raise the count.
      EXPECT_EQ(f.sides.size(), 8u);
    }
  }
}

TEST_F(ScatterTest, TrianglesOverTheTargetAreaAreSplitUntilEveryPieceFits) {
  // Two triangles of area 2 each; none may enter a fragment before it is cut down to 0.4 or less.
  auto* quad = MeshObject("Slab", engine::Primitives::Quad(glm::vec2(2.f)));
  quad->GetTransform().SetLocalScale(glm::vec3(1.f));
  Scatter::Stats stats = Scatter::Run(ScatterCommands::From(*quad));
  auto fragments = Fragments();
  ASSERT_GT(fragments.size(), 10u);
  EXPECT_EQ(stats.SourceTriangles, 2);
  EXPECT_EQ(stats.NewGameObjects,
            static_cast<int>(fragments.size()));  // passes that took nothing made no object
  float total = 0.f, largest = 0.f;
  for (const auto& [number, f] : fragments) {
    EXPECT_FALSE(f.front.empty()) << f.name;
    total += FrontArea(f, &largest);
  }
  EXPECT_LE(largest, 0.4f);
  EXPECT_NEAR(total, 4.f, 1e-3f);  // the pieces tile the slab exactly
}

TEST_F(ScatterTest, MeshScaleMultipliesThePositions) {
  auto* quad = MeshObject("Tile", engine::Primitives::Quad(glm::vec2(0.2f)));
  quad->GetTransform().SetLocalScale({2.f, 1.f, 3.f});
  Scatter::Run(ScatterCommands::From(*quad));
  float area = 0.f;
  for (const auto& [number, f] : Fragments()) {
    area += FrontArea(f);
    EXPECT_EQ(engine::FindObjectByName(f.name)->GetTransform().LossyScale(),
              glm::vec3(1.f));  // it is in the vertices
  }
  EXPECT_NEAR(area, 0.04f * 6.f, 1e-5f);
}

TEST_F(ScatterTest, FragmentsAndDebrisAreNeverScatteredAgainButWhenDoneStillRuns) {
  for (const char* name : {"Krell_3", "KrellDebris_4"}) {
    SCOPED_TRACE(name);
    auto* piece = MeshObject(name, engine::Primitives::Box(glm::vec3(0.5f)));
    std::optional<Scatter::Stats> done;
    Scatter(0).Run(
        *Host(), [&done](const Scatter::Stats& s) { done = s; }, ScatterCommands::From(*piece));
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->SourceTriangles, 0);
    EXPECT_EQ(done->NewGameObjects, 0);
    RunFrame();
    EXPECT_EQ(engine::FindObjectByName(name), piece);
  }
}

TEST_F(ScatterTest, ATargetAreaOfZeroOrLessIsRefusedAndTheObjectKept) {
  for (float area : {0.f, -1.f}) {
    SCOPED_TRACE(area);
    Log().Clear();
    auto* crate = MeshObject("Crate", engine::Primitives::Box(glm::vec3(0.5f)));
    ScatterCommands commands = ScatterCommands::From(*crate);
    commands[0].TargetArea = area;
    auto* second = MeshObject("Second", engine::Primitives::Box(glm::vec3(0.5f)));
    commands.Add(*second);  // the job goes on with the next command
    bool done = false;
    Scatter(0).Run(
        *Host(), [&done](const Scatter::Stats&) { done = true; }, commands);
    EXPECT_TRUE(done);
    EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
    auto errors = Log().Texts(engine::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Crate': the target area must be above 0"), std::string::npos) << errors[0];
    RunFrame();
    EXPECT_EQ(engine::FindObjectByName("Crate"), crate);
    EXPECT_EQ(engine::FindObjectByName("Second"), nullptr);
    for (auto* f : engine::FindObjectsOfType<engine::MeshFilter>())
      if (f->GetSceneObject().Name().rfind("Krell_", 0) == 0) engine::Destroy(&f->GetSceneObject());
    engine::Destroy(crate);
    RunFrame();
  }
}

TEST_F(ScatterTest, AnInstructionOnAChildDecidesWhatIsBroken) {
  auto* statue = MeshObject("Statue", engine::Primitives::Box(glm::vec3(1.f)));
  auto* arm = MeshObject("Arm", engine::Primitives::Box(glm::vec3(0.2f)), &statue->GetTransform());
  auto* over = arm->AddComponent<KrellScatter::ScatterOverrideExample>();
  over->TargetPartCount = 4;
  over->TargetArea = 0.1f;
  over->ThicknessMin = 0.05f;
  over->ThicknessMax = 0.06f;

  ScatterCommands commands = ScatterCommands::From(*statue);
  // One command, not two: the arm's instruction takes the place of the statue's own mesh instead
  // of being added to it.
  ASSERT_EQ(commands.Count(), 1u);
  EXPECT_EQ(commands[0].GameObject.Get(), arm);
  EXPECT_EQ(commands[0].NewTransformParent.Get(), nullptr);
  EXPECT_TRUE(commands[0].Destroy);
  EXPECT_EQ(commands[0].Mesh, arm->GetComponent<engine::MeshFilter>()->mesh);
  EXPECT_EQ(commands[0].TargetPartCount, 4);
  // Exact comparison is sound here because the value is handed over unchanged, not calculated.
  EXPECT_EQ(commands[0].TargetArea, 0.1f);
  EXPECT_EQ(commands[0].NewThicknessMin, 0.05f);
  EXPECT_EQ(commands[0].NewThicknessMax, 0.06f);

  // An inactive child's instruction does not count: the statue's own mesh is broken.
  arm->SetActive(false);
  // The commands are gathered afresh, because the hierarchy is examined when From() is called and
  // the earlier list does not follow later changes.
  ScatterCommands own = ScatterCommands::From(*statue);
  ASSERT_EQ(own.Count(), 1u);
  EXPECT_EQ(own[0].GameObject.Get(), statue);
  EXPECT_EQ(own[0].Mesh, statue->GetComponent<engine::MeshFilter>()->mesh);
  arm->SetActive(true);

  // NonScatterableGameObjectScript, on the object or a child, leaves it whole.
  auto* plinth = MeshObject("Plinth", engine::Primitives::Box(glm::vec3(1.f)));
  auto* base = MeshObject("Base", engine::Primitives::Box(glm::vec3(1.f)), &plinth->GetTransform());
  base->AddComponent<KrellScatter::NonScatterableGameObjectScript>();
  EXPECT_TRUE(ScatterCommands::From(*plinth).Empty());
  // An empty command list is valid input: the run returns zero counts and leaves the object
  // standing.
  Scatter::Stats stats = Scatter::Run(ScatterCommands::From(*plinth));
  EXPECT_EQ(stats.NewGameObjects, 0);
  RunFrame();
  EXPECT_EQ(engine::FindObjectByName("Plinth"), plinth);
}

TEST_F(ScatterTest, CommandsComeFromMeshFiltersAndSkinnedRenderers) {
  auto* bare = engine::SceneObject::Create("Bare");
  EXPECT_TRUE(ScatterCommands::From(*bare).Empty());

  auto* figure = MeshObject("Figure", engine::Primitives::Box(glm::vec3(0.5f)));
  auto* skin = engine::SceneObject::Create("Skin");
  skin->GetTransform().SetParent(&figure->GetTransform(), false);
  auto* skinned = skin->AddComponent<engine::SkinnedMeshRenderer>();
  skinned->sharedMesh = engine::Primitives::Box(glm::vec3(0.3f));
  ScatterCommands both = ScatterCommands::From(*figure);
  // The object's own mesh filter gives the first command and the skinned renderer on its child the
  // second, which is why the checks below use index 1.
  ASSERT_EQ(both.Count(), 2u);
  EXPECT_EQ(both[1].Mesh, skinned->sharedMesh);
  EXPECT_EQ(both[1].Renderer.Get(), skinned);

  // A command without a mesh on an object with only a skinned renderer breaks its baked pose.
  auto* dancer = engine::SceneObject::Create("Dancer");
  dancer->GetTransform().SetLocalScale(glm::vec3(2.f));
  auto* pose = dancer->AddComponent<engine::SkinnedMeshRenderer>();
  pose->sharedMesh = engine::Primitives::Box(glm::vec3(0.3f));
  // With no mesh or renderer passed in, the command finds the renderer on the object itself and
  // makes a mesh from its current pose.
  KrellScatter::ScatterCommand baked(dancer, nullptr, nullptr, nullptr, true);
  ASSERT_NE(baked.Mesh, nullptr);
  EXPECT_NE(baked.Mesh, pose->sharedMesh);
  EXPECT_EQ(baked.Mesh->VertexCount(), pose->sharedMesh->VertexCount());
  // The baked mesh belongs to the command alone, so it may be destroyed afterwards. The shared
  // mesh may be in use elsewhere, which is why the two must differ.
  EXPECT_TRUE(baked.DestroyMesh);
  // The scale is 1 although the dancer's is 2, so the job applies no further scaling to the baked
  // vertices.
  EXPECT_EQ(baked.MeshScale, glm::vec3(1.f));
  EXPECT_EQ(baked.Renderer.Get(), pose);
}

// Everything a fragment is made of, for comparing two runs.
struct Snapshot {
  // These are copies, since the first run's fragments and their meshes are destroyed before the
  // second run is compared with it.
  std::vector<std::string> names;
  std::vector<std::vector<glm::vec3>> positions;
  std::vector<std::vector<std::uint32_t>> indices;
  // Positions are compared exactly, without a tolerance, so two runs match only if they do the
  // same arithmetic on the same random numbers in the same order.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s;
  for (const auto& [number, f] : Fragments()) {
    s.names.push_back(f.name);
    s.positions.push_back(f.mesh->Vertices());
    s.indices.push_back(f.mesh->GetTriangles(0));
  }
  return s;
}

// A clock that moves one millisecond each time the job reads it: the job reads it when it starts
// or resumes and after every fragment, so a budget of N ms makes N + 1 fragments a frame on any
// machine.
std::function<double()> OneMillisecondPerReading() {
  return [now = 0.0]() mutable { return now += 1.0; };
}

int FragmentCount() {
  return static_cast<int>(Fragments().size());
}

TEST_F(ScatterTest, ABudgetedJobYieldsOnceMoreThanItsBudgetHasPassedAndResumesWithAFreshBudget) {
  auto* sheet = MeshObject("Sheet", Grid(20, 0.1f));
  Scatter job(3);
  job.TargetArea = 0.05f;
  job.ClockMs = OneMillisecondPerReading();
  bool done = false;
  job.Run(
      *Host(), [&done](const Scatter::Stats&) { done = true; }, ScatterCommands::From(*sheet));
  EXPECT_EQ(FragmentCount(), 4) << "the first frame's share is made at once";
  EXPECT_TRUE(Log().Contains("Yield"));
  for (int frame = 1; frame <= 3; ++frame) {
    RunFrame();
    EXPECT_EQ(FragmentCount(), 4 * (frame + 1)) << "frame " << frame;
  }
  EXPECT_FALSE(done);
  EXPECT_TRUE(RunUntil([&done] { return done; }));
}

TEST_F(ScatterTest, ABudgetedJobOverSeveralFramesMakesTheSamePiecesAsOneRunAtOnce) {
  auto grid = Grid(70, 0.1f);
  auto run = [&](int maxTimeMs, int* framesTaken) {
    auto* sheet = MeshObject("Sheet", grid);
    engine::Random::InitState(42);
    bool done = false;
    Scatter job(maxTimeMs);
    job.TargetArea = 0.05f;
    job.ClockMs = OneMillisecondPerReading();
    job.Run(
        *Host(), [&done](const Scatter::Stats&) { done = true; }, ScatterCommands::From(*sheet));
    int frames = 0;
    while (!done && frames < 10000) {
      RunFrame();
      ++frames;
    }
    *framesTaken = frames;
    EXPECT_TRUE(done);
    Snapshot s = Take();
    for (auto* f : engine::FindObjectsOfType<engine::MeshFilter>())
      if (f->GetSceneObject().Name().rfind("Krell_", 0) == 0) engine::Destroy(&f->GetSceneObject());
    RunFrame();
    return s;
  };
  int atOnceFrames = 0, spreadFrames = 0;
  Snapshot atOnce = run(0, &atOnceFrames);
  Log().Clear();
  Snapshot spread = run(9, &spreadFrames);
  EXPECT_EQ(atOnceFrames, 0);
  ASSERT_GT(atOnce.names.size(), 50u);
  // Ten fragments a frame: the first ten before Run returns, then a frame for each ten more.
  EXPECT_EQ(spreadFrames, static_cast<int>(atOnce.names.size() / 10));
  EXPECT_TRUE(Log().Contains("Yield"));
  EXPECT_TRUE(atOnce == spread);
}

TEST_F(ScatterTest, AStoppedHostEndsTheJobWithoutCallingWhenDone) {
  auto* sheet = MeshObject("Sheet", Grid(20, 0.1f));
  auto* host = Host();
  bool done = false;
  Scatter job(1);
  job.ClockMs = OneMillisecondPerReading();
  job.Run(
      *host, [&done](const Scatter::Stats&) { done = true; }, ScatterCommands::From(*sheet));
  ASSERT_FALSE(done) << "the job waits for the next frame";
  engine::Destroy(&host->GetSceneObject());
  RunFrames(5);
  EXPECT_FALSE(done);
  // Two fragments before Run returned and two in the frame whose end removes the host; none after.
  EXPECT_EQ(FragmentCount(), 4);
  EXPECT_EQ(engine::FindObjectByName("Sheet"), sheet);  // its command never finished
}

}  // namespace
