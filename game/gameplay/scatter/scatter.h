#pragma once
// Breaks rendered meshes into small solid fragments at run time.
//
// A job reads each command's mesh, grows fragments of adjacent triangles (neighbours by shared
// vertex position) up to a target surface area, gives every fragment a thickness (a bevelled back
// face and side walls) and creates one scene object per fragment, "Krell_<n>", with its own mesh,
// the source's material and a box collider. The fragments stay where the source was until
// Explode::Run loosens those near a hit point. With MaxTimeMs > 0 the job spreads itself over
// frames, checking the budget after every fragment.
//
//   KrellScatter::Scatter job(20);                     // at most ~20 ms a frame
//   job.TargetArea = 0.8f;
//   job.Run(*this, [](const Scatter::Stats& s) { ... }, ScatterCommands::From(*hitObject));
//
//   KrellScatter::Scatter::Run(ScatterCommands::From(crate));  // all at once, default settings
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "game/gameplay/scatter/scatter_command.h"

namespace KrellScatter {

class Scatter {
 public:
  // Objects whose names begin with either prefix are fragments and are never scattered again.
  static constexpr const char* FragmentNamePrefix = "Krell_";
  static constexpr const char* DebrisNamePrefix = "KrellDebris_";

  // What a job made.
  struct Stats {
    int SourceTriangles = 0;  // triangles of the meshes read
    int NewGameObjects = 0;   // fragment objects created
    int NewTriangles = 0;     // their triangles: front, back and side walls
  };
  using WhenDone = std::function<void(const Stats&)>;

  // One triangle of the mesh being broken: indices into meshData's vertex lists.
  struct triangle {
    std::uint32_t I0 = 0, I1 = 0, I2 = 0;
  };

  // Triangles waiting to go into fragments: the pieces of a subdivided triangle (priority queue)
  // come out before the rest, so the next fragments start from them. Both queues are first in,
  // first out.
  class triangles {
   public:
    triangles() = default;
    // Each consecutive index triple of a mesh's index list, in order (a trailing pair is ignored).
    explicit triangles(const std::vector<std::uint32_t>& indices);
    void Enqueue(triangle t) { _que.push_back(t); }
    void EnqueueFirst(std::initializer_list<triangle> ts);
    triangle Dequeue();
    std::size_t Count() const { return (_que.size() - _queHead) + (_queFirst.size() - _queFirstHead); }
    bool Any() const { return Count() > 0; }

   private:
    // Vectors read from a head index: cheaper than a deque, and compacted as they drain.
    std::vector<triangle> _que, _queFirst;
    std::size_t _queHead = 0, _queFirstHead = 0;
  };

  // The vertex lists of the mesh being broken (positions already scaled; lists padded with zeros
  // to the positions' length) and its triangles per submesh. Subdivision appends vertices.
  struct meshData {
    std::vector<glm::vec3> _positions, _normals;
    std::vector<glm::vec4> _tangents;
    std::vector<glm::vec2> _uvs;
    std::vector<triangles> _allTriangles;  // one queue per submesh
    triangles* Triangles = nullptr;        // the submesh being worked on
    int TotalTriangleCount = 0;            // of all submeshes, when the mesh was read
    // Vertices at one exact position share an id, so "shares a position" is an array lookup.
    std::vector<std::uint32_t> _positionIds;
  };

  // A fragment's own vertex. TriangleIndexes are the fragment's front triangles that use it.
  struct vertex {
    std::vector<int> TriangleIndexes;
    glm::vec3 Pos{0.f};
    glm::vec2 Uv{0.f};
    glm::vec3 Normal{0.f};
    glm::vec4 Tangent{0.f};
  };

  explicit Scatter(int maxTimeMs) : MaxTimeMs(maxTimeMs) {}

  int TargetPartCount = 50;       // fragments a mesh should give (sets the triangles per fragment)
  float TargetArea = 0.4f;        // square units at which a fragment stops growing; also the largest
                                  // triangle a fragment takes (bigger ones are split first)
  float NewThicknessMin = 0.3f;   // units
  float NewThicknessMax = 0.35f;  // units
  int MaxTimeMs;                  // budget per frame; 0 or less runs the whole job at once
  // Where the budget's time is read: a count of milliseconds that never goes back. Empty (the
  // default) reads the steady clock; a test gives a clock of its own so that how many fragments a
  // frame makes does not depend on how fast the machine is.
  std::function<double()> ClockMs;

  // Starts the job as a routine on `host` (it ends early if the host is disabled or destroyed).
  // `whenDone` may be empty. With no budget the job finishes before this returns.
  void Run(engine::Component& host, WhenDone whenDone, ScatterCommands commands) const;

  // A job without a budget and with these settings, on the object's commands, run now.
  static Stats Run(engine::SceneObject& object, int parts, float maxArea, float thicknessMin,
                   float thicknessMax);
  // A job without a budget and with the default settings, run now.
  static Stats Run(ScatterCommands commands);

  class Job;  // the routine's state between frames (scatter.cpp)
};

}  // namespace KrellScatter
