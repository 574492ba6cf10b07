/*
 * Runs a scatter job as a resumable loop: a command's mesh is read into flat lists, triangles are
 * pulled from a queue into a connected patch, and the patch is thickened into a solid with its own
 * scene object. Triangles too large for a patch are split and their pieces queued ahead of the
 * rest. The routine calls Advance once a frame until it returns true, then reports; the static
 * versions have no budget, so one call finishes. The per-vertex lists must grow together.
 */
#include "game/gameplay/scatter/scatter.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/application/random.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"

namespace KrellScatter {

// ---------------------------------------------------------------------------------------------
// The queues

Scatter::triangles::triangles(const std::vector<std::uint32_t>& indices) {
  _que.reserve(indices.size() / 3);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    _que.push_back({indices[i], indices[i + 1], indices[i + 2]});
}

void Scatter::triangles::EnqueueFirst(std::initializer_list<triangle> ts) {
  if (_queFirstHead == _queFirst.size()) {
    _queFirst.clear();
    _queFirstHead = 0;
  }
  _queFirst.insert(_queFirst.end(), ts.begin(), ts.end());
}

Scatter::triangle Scatter::triangles::Dequeue() {
  if (_queFirstHead < _queFirst.size()) return _queFirst[_queFirstHead++];
  triangle t = _que[_queHead++];
  // Rejected triangles go back on the end, so the vector only grows by them; drop the consumed
  // front now and then so it stays near the triangles still waiting.
  if (_queHead >= 4096 && _queHead * 2 >= _que.size()) {
    _que.erase(_que.begin(), _que.begin() + static_cast<std::ptrdiff_t>(_queHead));
    _queHead = 0;
  }
  return t;
}

// ---------------------------------------------------------------------------------------------
// The job

namespace {

using Clock = std::chrono::steady_clock;

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Exact positions to ids. Equal floats compare equal (0 and -0 too), so keys are hashed after
// folding -0 into 0. Open addressing, linear probing, power-of-two capacity.
class PositionTable {
 public:
  // Makes at least twice as many slots as expected keys, in a power of two so that mask_ can
  // replace a modulo: 100 keys give 256 slots and a mask of 255.
  void Reset(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity <<= 1;
    slots_.assign(capacity, kEmpty);
    keys_.clear();
    keys_.reserve(expected);
    mask_ = capacity - 1;
  }
  // Ids count up from 0 in the order positions are first met, so they can index plain arrays such
  // as usedStamp_. The match is exact: vertices a rounding error apart get different ids.
  std::uint32_t IdOf(glm::vec3 p) {
    // Keeps half the slots empty, so the probe below must meet a free one and end. With 8 keys in
    // 16 slots, 18 > 16 and the table grows.
    if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
    std::size_t slot = Hash(p) & mask_;
    while (slots_[slot] != kEmpty) {
      const glm::vec3& k = keys_[slots_[slot]];
      if (k.x == p.x && k.y == p.y && k.z == p.z) return slots_[slot];
      slot = (slot + 1) & mask_;
    }
    auto id = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back(p);
    slots_[slot] = id;
    return id;
  }
  std::size_t Size() const { return keys_.size(); }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  static std::size_t Hash(glm::vec3 p) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f + 0.f); };  // -0 + 0 is +0
    std::uint64_t h = bits(p.x) * 0x9e3779b97f4a7c15ull;
    h ^= (bits(p.y) + 0x7f4a7c15ull) * 0xc2b2ae3d27d4eb4full;
    h ^= (bits(p.z) + 0x165667b1ull) * 0x165667b19e3779f9ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  // Only the slots are rebuilt. Ids are indexes into keys_, which doesn't change, so those handed
  // out earlier stay valid.
  void Grow() {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.size() * 2, kEmpty);
    mask_ = slots_.size() - 1;
    for (std::uint32_t id = 0; id < keys_.size(); ++id) {
      std::size_t slot = Hash(keys_[id]) & mask_;
      while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = id;
    }
  }
  std::vector<std::uint32_t> slots_;
  std::vector<glm::vec3> keys_;
  std::size_t mask_ = 0;
};

float TriangleArea(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
  return 0.5f * glm::length(glm::cross(p1 - p0, p2 - p0));
}

}  // namespace

class Scatter::Job {
 public:
  // Keeps its own copy of the settings, because the caller's Scatter may be a local that is gone
  // before the job's last frame.
  Job(const Scatter& settings, ScatterCommands commands, WhenDone whenDone)
      : settings_(settings), commands_(std::move(commands)), whenDone_(std::move(whenDone)) {
    RestartStopwatch();
  }

  // Works until the job is done (true) or the frame's budget is spent (false: call again next frame).
  bool Advance() {
    // command_, submesh_ and open_ hold the place between calls, so a call after a pause skips
    // BeginCommand and goes on with the queues as they were left.
    while (command_ < commands_.Count()) {
      if (!open_ && !BeginCommand()) {
        ++command_;
        continue;
      }
      ScatterCommand& command = commands_[command_];
      while (submesh_ < static_cast<int>(data_._allTriangles.size())) {
        data_.Triangles = &data_._allTriangles[static_cast<std::size_t>(submesh_)];
        while (data_.Triangles->Any()) {
          // The renderer places the fragments; without it (destroyed while the job waited) the
          // rest of this mesh cannot be placed.
          if (!command.Renderer) {
            // Null tells the check after this loop to leave the submeshes too. The command is
            // still finished, so its object goes if Destroy is set.
            data_.Triangles = nullptr;
            break;
          }
          MakeFragment(command);
          // Checked after the work, so even a tiny budget makes progress on each call. If this
          // pass emptied the queue, the next call finds Any() false and moves to the next submesh.
          if (settings_.MaxTimeMs > 0 && ElapsedMs() > settings_.MaxTimeMs) return false;
        }
        if (data_.Triangles == nullptr) break;
        ++submesh_;
      }
      FinishCommand(command);
      ++command_;
    }
    return true;
  }

  void RestartStopwatch() { startedMs_ = NowMs(); }

  void Done() {
    if (whenDone_) whenDone_(stats_);
  }

  const Stats& GetStats() const { return stats_; }

 private:
  double NowMs() const {
    if (settings_.ClockMs) return settings_.ClockMs();
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  }
  double ElapsedMs() const { return NowMs() - startedMs_; }

  // Skips what must not be broken, picks the settings and reads the mesh. False: skip the command.
  bool BeginCommand() {
    ScatterCommand& command = commands_[command_];
    if (!command.GameObject) return false;
    const std::string& name = command.GameObject->Name();
    if (StartsWith(name, FragmentNamePrefix) || StartsWith(name, DebrisNamePrefix)) return false;
    partCount_ = command.TargetPartCount.value_or(settings_.TargetPartCount);
    area_ = command.TargetArea.value_or(settings_.TargetArea);
    thicknessMin_ = command.NewThicknessMin.value_or(settings_.NewThicknessMin);
    thicknessMax_ = command.NewThicknessMax.value_or(settings_.NewThicknessMax);
    engine::Log::Infof("Scatter '{}': target area {}", name, area_);
    // The negated test also refuses NaN, for which area_ <= 0 would be false.
    if (!(area_ > 0.f)) {
      // Every triangle would be too large and subdivision would never end.
      engine::Log::Errorf("Scatter '{}': the target area must be above 0, not {}; the object is left whole",
                          name, area_);
      return false;
    }
    if (!command.Mesh) return false;
    ReadMesh(*command.Mesh, command.MeshScale);
    stats_.SourceTriangles += data_.TotalTriangleCount;
    submesh_ = 0;
    open_ = true;
    return true;
  }

  // Reached by opened commands only: one that BeginCommand turned down keeps its object.
  void FinishCommand(ScatterCommand& command) {
    if (command.DestroyMesh) command.Mesh.reset();  // a baked pose belongs to this command alone
    if (command.Destroy && command.GameObject) engine::Destroy(command.GameObject.Get());
    open_ = false;
    data_.Triangles = nullptr;
  }

  // Scale goes into the vertices here, so areas and thickness are measured in scaled units and
  // fragments copy only the source's position and rotation.
  void ReadMesh(const engine::Mesh& mesh, glm::vec3 scale) {
    const auto& positions = mesh.Vertices();
    const std::size_t n = positions.size();
    data_._positions.resize(n);
    for (std::size_t i = 0; i < n; ++i) data_._positions[i] = positions[i] * scale;
    // Missing normals, tangents or uvs become zeros, so one vertex index is valid in every list.
    auto padded = [n](auto& out, const auto& in) {
      using T = typename std::decay_t<decltype(out)>::value_type;
      out.assign(n, T(0.f));
      std::copy_n(in.begin(), std::min(n, in.size()), out.begin());
    };
    padded(data_._normals, mesh.Normals());
    padded(data_._tangents, mesh.Tangents());
    padded(data_._uvs, mesh.Uv());
    data_._allTriangles.clear();
    data_.TotalTriangleCount = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      data_._allTriangles.emplace_back(mesh.GetTriangles(s));
      data_.TotalTriangleCount += static_cast<int>(data_._allTriangles.back().Count());
    }
    positionTable_.Reset(n);
    data_._positionIds.resize(n);
    // A cube with 24 vertices, three at each corner, gets 8 ids, which lets triangles on different
    // faces count as neighbours.
    for (std::size_t i = 0; i < n; ++i) data_._positionIds[i] = positionTable_.IdOf(data_._positions[i]);
    usedStamp_.assign(positionTable_.Size(), 0);
    mapStamp_.assign(n, 0);
    mapValue_.assign(n, 0);
    stamp_ = 0;
  }

  // Appends to each list indexed by mesh vertex, mapping stamps included, so the new index is
  // valid in them all. usedStamp_ goes by position id and grows only when the id is new.
  std::uint32_t AddMeshVertex(glm::vec3 p, glm::vec3 normal, glm::vec2 uv, glm::vec4 tangent) {
    auto index = static_cast<std::uint32_t>(data_._positions.size());
    data_._positions.push_back(p);
    data_._normals.push_back(normal);
    data_._uvs.push_back(uv);
    data_._tangents.push_back(tangent);
    std::uint32_t id = positionTable_.IdOf(p);
    data_._positionIds.push_back(id);
    if (id >= usedStamp_.size()) usedStamp_.resize(id + 1, 0);
    mapStamp_.push_back(0);
    mapValue_.push_back(0);
    return index;
  }

  // Grows one fragment from the next triangle in the queue and builds it.
  void MakeFragment(ScatterCommand& command) {
    triangles& queue = *data_.Triangles;
    // Triangles per fragment, from the count when the mesh was read: 1000 triangles and 50 parts
    // give 20, so the quota is drawn with Range(19, 22). A part count of 0 gives 2.
    const int maxTris = std::max(2, partCount_ != 0 ? data_.TotalTriangleCount / partCount_ : 0);
    // Capped by the queue's length: a triangle is either taken or put back, so Dequeue, which
    // doesn't check for empty, can't run dry before the quota is reached.
    const int quota =
        std::min(static_cast<int>(queue.Count()), engine::Random::Range(maxTris - 1, maxTris + 2));
    // The loop runs while this is 0 or more: a quota of 20 allows 10 refusals and stops at the
    // 11th, which ends the search when no neighbours are left.
    int budget = quota / 2;  // triangles that may still be turned away
    float areaSum = 0.f;
    ++stamp_;
    int usedCount = 0;
    vertexCount_ = 0;
    front_.clear();

    while (budget >= 0 && static_cast<int>(front_.size()) < quota) {
      triangle t = queue.Dequeue();
      const std::uint32_t id[3] = {data_._positionIds[t.I0], data_._positionIds[t.I1],
                                   data_._positionIds[t.I2]};
      // The first triangle is taken as it comes; later ones must share a position with the patch.
      if (usedCount > 0 && usedStamp_[id[0]] != stamp_ && usedStamp_[id[1]] != stamp_ &&
          usedStamp_[id[2]] != stamp_) {
        queue.Enqueue(t);
        --budget;
        continue;
      }
      for (std::uint32_t i : id)
        if (usedStamp_[i] != stamp_) {
          usedStamp_[i] = stamp_;
          ++usedCount;
        }
      const glm::vec3 p0 = data_._positions[t.I0], p1 = data_._positions[t.I1], p2 = data_._positions[t.I2];
      const float area = TriangleArea(p0, p1, p2);
      // The triangle itself is dropped and its pieces go to the next passes. What was taken so far
      // is still built.
      if (area > area_) {
        Subdivide(t);
        break;
      }
      const int triangleIndex = static_cast<int>(front_.size());
      triangle mapped{MapVertex(t.I0, triangleIndex), MapVertex(t.I1, triangleIndex),
                      MapVertex(t.I2, triangleIndex)};
      front_.push_back(mapped);
      // The triangle that crosses the limit is kept. With area_ at 0.4, triangles of 0.15 add up
      // to 0.15, 0.30 and 0.45, and the third ends the fragment.
      areaSum += area;
      if (areaSum > area_) break;
    }
    BuildFragment(command);
  }

  // Copies a mesh vertex into the fragment on first use and returns the same index after that.
  // Vertices at one position with different mesh indices stay apart, keeping their own uvs and
  // normals.
  std::uint32_t MapVertex(std::uint32_t meshIndex, int triangleIndex) {
    if (mapStamp_[meshIndex] != stamp_) {
      mapStamp_[meshIndex] = stamp_;
      mapValue_[meshIndex] = static_cast<std::uint32_t>(vertexCount_);
      if (vertexCount_ == vertices_.size()) vertices_.emplace_back();
      vertex& v = vertices_[vertexCount_++];
      v.TriangleIndexes.clear();
      v.Pos = data_._positions[meshIndex];
      v.Uv = data_._uvs[meshIndex];
      v.Normal = data_._normals[meshIndex];
      v.Tangent = data_._tangents[meshIndex];
    }
    std::uint32_t fragmentIndex = mapValue_[meshIndex];
    auto& uses = vertices_[fragmentIndex].TriangleIndexes;
    // Triangle indexes arrive in rising order, so comparing with the last is enough.
    if (uses.empty() || uses.back() != triangleIndex) uses.push_back(triangleIndex);  // a set: no repeats
    return fragmentIndex;
  }

  // Splits a too-large triangle into four across its longest edge and puts the pieces first in the
  // queue. Each new corner sits at its own random fraction 0.4-0.6 along its edge.
  void Subdivide(triangle t) {
    // Squared lengths are enough for comparing. The cases only rotate the corners, which keeps the
    // winding: 25, 16 and 9 for s01, s12 and s20 make I0-I1 the edge a0-a1.
    const auto& p = data_._positions;
    const float s01 = glm::dot(p[t.I0] - p[t.I1], p[t.I0] - p[t.I1]);
    const float s12 = glm::dot(p[t.I1] - p[t.I2], p[t.I1] - p[t.I2]);
    const float s20 = glm::dot(p[t.I2] - p[t.I0], p[t.I2] - p[t.I0]);
    std::uint32_t a0 = t.I2, a1 = t.I0, a2 = t.I1;
    if (s01 > s12 && s01 > s20) {
      a0 = t.I0, a1 = t.I1, a2 = t.I2;
    } else if (s01 < s12 && s12 > s20) {
      a0 = t.I1, a1 = t.I2, a2 = t.I0;
    }
    auto between = [this](std::uint32_t from, std::uint32_t to) {
      const float r = engine::Random::Range(0.4f, 0.6f);
      // Copies first: appending may move the lists.
      const glm::vec3 pa = data_._positions[from], pb = data_._positions[to];
      const glm::vec3 na = data_._normals[from], nb = data_._normals[to];
      const glm::vec2 ua = data_._uvs[from], ub = data_._uvs[to];
      const glm::vec4 ta = data_._tangents[from], tb = data_._tangents[to];
      return AddMeshVertex(pa + (pb - pa) * r, na + (nb - na) * r, ua + (ub - ua) * r, ta + (tb - ta) * r);
    };
    const std::uint32_t m01 = between(a0, a1);
    const std::uint32_t m12 = between(a1, a2);
    const std::uint32_t m20 = between(a2, a0);
    // With fractions of 0.4 to 0.6 each piece has 0.16 to 0.36 of the parent's area, so repeated
    // splits get below any positive limit: an area of 1.0 against 0.4 needs one round.
    data_.Triangles->EnqueueFirst({{a0, m01, m20}, {m01, a1, m12}, {m01, m12, a2}, {m01, a2, m20}});
  }

  // Another front triangle than `t` uses both vertices: the edge between them is inside the fragment.
  bool SharedEdge(std::uint32_t x, std::uint32_t y, int t) const {
    // With front triangles (0, 1, 2) and (0, 2, 3), triangle 1 also uses vertices 0 and 2, so for
    // triangle 0 that edge is inside; edge 0-1 has no second user and gets a wall.
    for (int a : vertices_[x].TriangleIndexes) {
      if (a == t) continue;
      for (int b : vertices_[y].TriangleIndexes)
        if (a == b) return true;
    }
    return false;
  }

  // Thickens the fragment (back face pushed back and drawn in towards the centre, so the edges are
  // bevelled; side walls along the boundary edges) and creates its object.
  void BuildFragment(ScatterCommand& command) {
    const std::size_t V = vertexCount_;
    const std::size_t T = front_.size();
    const float depth = engine::Random::Range(thicknessMin_, thicknessMax_);
    // A pass that took no triangle (its first one was too large and got split) makes no object.
    if (T == 0) return;

    // Each cross product is twice its triangle's area long, so larger triangles weigh more in the
    // facing.
    glm::vec3 normalSum(0.f), centre(0.f);
    for (const triangle& t : front_) {
      const glm::vec3 p0 = vertices_[t.I0].Pos, p1 = vertices_[t.I1].Pos, p2 = vertices_[t.I2].Pos;
      normalSum += glm::cross(p1 - p0, p2 - p0);
      centre += p0 + p1 + p2;
    }
    const float length = glm::length(normalSum);
    // Degenerate (zero-area) fragments have no facing; they get a flat back instead of NaNs.
    const glm::vec3 N = length > 0.f ? normalSum / length : glm::vec3(0.f);
    centre /= static_cast<float>(3 * T);

    // Front vertices fill 0 to V - 1 and the back copy of vertex i is V + i; the index code below
    // relies on this.
    std::vector<glm::vec3> positions(2 * V), normals(2 * V);
    std::vector<glm::vec2> uvs(2 * V);
    std::vector<glm::vec4> tangents(2 * V);
    const glm::vec3 back = centre - N * depth;
    for (std::size_t i = 0; i < V; ++i) {
      const vertex& v = vertices_[i];
      positions[i] = v.Pos;
      normals[i] = v.Normal;
      uvs[i] = v.Uv;
      tangents[i] = v.Tangent;
      // The vertex and the centre are shifted by the same depth, so only the distance between them
      // shrinks: a corner 1 unit from the centre ends 0.8 from it.
      const glm::vec3 a = v.Pos - N * depth;
      positions[V + i] = a + (back - a) * 0.2f;
      uvs[V + i] = glm::vec2(1.f) - v.Uv;
      normals[V + i] = -v.Normal;
      tangents[V + i] = v.Tangent;
    }

    std::vector<std::uint32_t> indices;
    // An upper bound: front, back and two wall triangles on three edges make 8 per front triangle.
    // A lone triangle reaches it; two sharing an edge make 12 instead of 16.
    indices.reserve(T * 3 * 8);
    for (const triangle& t : front_) indices.insert(indices.end(), {t.I0, t.I1, t.I2});
    const auto v = static_cast<std::uint32_t>(V);
    for (std::size_t ti = 0; ti < T; ++ti) {
      const triangle t = front_[ti];
      indices.insert(indices.end(), {v + t.I0, v + t.I2, v + t.I1});
      const std::uint32_t edges[3][2] = {{t.I0, t.I1}, {t.I1, t.I2}, {t.I2, t.I0}};
      for (const auto& e : edges) {
        if (SharedEdge(e[0], e[1], static_cast<int>(ti))) continue;
        indices.insert(indices.end(), {e[0], v + e[0], e[1], v + e[0], v + e[1], e[1]});
      }
    }
    const int triangleCount = static_cast<int>(indices.size() / 3);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uvs));
    mesh->SetTangents(std::move(tangents));
    mesh->SetTriangles(std::move(indices), 0);

    ++fragments_;
    auto* object = engine::SceneObject::Create(fmt::format("{}{}", FragmentNamePrefix, fragments_));
    engine::Transform& transform = object->GetTransform();
    // Parented before it is placed, so the position and rotation set below have the last word.
    if (command.NewTransformParent) transform.SetParent(command.NewTransformParent.Get(), true);
    const engine::Transform& placement = command.Renderer->GetTransform();
    transform.SetPosition(placement.Position());
    transform.SetRotation(placement.Rotation());
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // With fewer materials than submeshes the choice wraps round: submesh 2 of a source with two
    // materials takes material 0.
    const auto& materials = command.Renderer->SharedMaterials();
    if (!materials.empty())
      renderer->SetSharedMaterial(materials[static_cast<std::size_t>(submesh_) % materials.size()]);
    const engine::Bounds bounds = mesh->GetBounds();
    object->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    object->AddComponent<engine::BoxCollider>()->FitToBounds(bounds);

    ++stats_.NewGameObjects;
    stats_.NewTriangles += triangleCount;
  }

  Scatter settings_;
  ScatterCommands commands_;
  WhenDone whenDone_;
  Stats stats_;
  int fragments_ = 0;  // the job's fragment counter: names "Krell_1", "Krell_2", ...
  double startedMs_ = 0.0;

  // The command being worked on.
  std::size_t command_ = 0;
  bool open_ = false;
  int submesh_ = 0;
  int partCount_ = 0;
  float area_ = 0, thicknessMin_ = 0, thicknessMax_ = 0;
  meshData data_;

  // Per fragment, kept between fragments so they stop allocating once grown. A stamp marks what
  // belongs to the current fragment, so nothing is cleared between fragments.
  PositionTable positionTable_;
  std::vector<std::uint32_t> usedStamp_;            // by position id
  std::vector<std::uint32_t> mapStamp_, mapValue_;  // by mesh vertex: fragment vertex index
  std::uint32_t stamp_ = 0;
  std::vector<vertex> vertices_;
  std::size_t vertexCount_ = 0;
  std::vector<triangle> front_;
};

namespace {

// The routine shares ownership of the job, so its state outlives each wait. Without the restart
// after a wait, the time between frames would count against the budget.
engine::Routine RunJob(std::shared_ptr<Scatter::Job> job) {
  while (!job->Advance()) {
    engine::Log::Info("Yield");
    co_await engine::NextFrame();
    job->RestartStopwatch();
  }
  job->Done();
}

}  // namespace

void Scatter::Run(engine::Component& host, WhenDone whenDone, ScatterCommands commands) const {
  auto job = std::make_shared<Job>(*this, std::move(commands), std::move(whenDone));
  host.StartRoutine(RunJob(std::move(job)));
}

// A budget of 0 means Advance can't return false, so one call completes the job. No routine or
// callback is involved; the counts are returned instead.
Scatter::Stats Scatter::Run(engine::SceneObject& object, int parts, float maxArea, float thicknessMin,
                            float thicknessMax) {
  Scatter settings(0);
  settings.TargetPartCount = parts;
  settings.TargetArea = maxArea;
  settings.NewThicknessMin = thicknessMin;
  settings.NewThicknessMax = thicknessMax;
  Job job(settings, ScatterCommands(object), nullptr);
  job.Advance();
  return job.GetStats();
}

Scatter::Stats Scatter::Run(ScatterCommands commands) {
  Job job(Scatter(0), std::move(commands), nullptr);
  job.Advance();
  return job.GetStats();
}

}  // namespace KrellScatter
