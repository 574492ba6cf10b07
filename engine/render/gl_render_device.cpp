/*
 * Draws the engine's frames with OpenGL or OpenGL ES. Camera views land in a screen-sized surface
 * or a render texture, overlay quads and developer panels are drawn over that surface, and Present
 * copies it to the window. BeginFrame clears the surface, so it comes before the views, with
 * DrawOverlay and Present last. Meshes, textures and render targets get their GL objects on first
 * use and new contents when a version, apply count or size differs. The passes share one context's
 * state, so each sets the state it depends on.
 */
#include "engine/render/gl_render_device.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl_window.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/overlay_order.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

// ---------------------------------------------------------------- shaders

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Where the surface pattern is laid out: the vertex's own position and normal, or, in a mesh baked
// from placed parts (a batch), the part's.
layout(location = 3) in vec3 aPatternPosition;
layout(location = 4) in vec3 aPatternNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vNormal;
out vec2 vUv;
#if SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadow;  // the map's texture coordinates and depth (an orthographic light: exact per vertex)
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if SHADOWED
  vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
#endif
  vLocal = aPatternPosition;
  vLocalNormal = aPatternNormal;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Base colour (times texture and a procedural surface pattern), lit by the sky/ground hemisphere,
// the sun (darkened by the shadow map), point lights and a rim light, plus emission, then fogged.
// Patterns work in the object's own units, so a track's tiles run along the track at any heading;
// the ground's variation works in world units, so neighbouring ground pieces match.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform sampler2D uTexture;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform vec4 uPattern;       // unused, units per tile, strength, unused
uniform vec3 uPatternColor;  // second colour of kerb stripes
uniform vec4 uRim;           // colour, strength (0: none)
uniform float uRimPower;
uniform mediump sampler2DShadow uShadowMap;
#if SHADOWED
in vec3 vShadow;
#endif
uniform vec3 uShadow;  // unused, strength, distance where it has faded out
uniform float uShadowTexel;
out vec4 fragColor;

// A hash without sine (cheap on software rasterisers), 0..1.
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

// A brightness factor around 1 (or, for kerbs, a blend to the second colour in .y). Each program
// variant holds one pattern (PATTERN), so a software rasteriser runs only that one.
vec2 Pattern(float scale, vec3 p, vec3 n) {
  bool top = abs(n.y) > 0.5;
#if PATTERN == 1
  // tiles: slabs along z in staggered rows, grout between, each slab its own shade
  if (!top) return vec2(1.0, 0.0);
  vec2 q = vec2(p.x / scale, p.z / (scale * 1.5));
  q.x += mod(floor(q.y), 2.0) * 0.5;
  vec2 cell = floor(q), f = fract(q);
  float edge = min(min(f.x, 1.0 - f.x) * scale, min(f.y, 1.0 - f.y) * scale * 1.5);
  float grout = smoothstep(0.03, 0.08, edge);
  float shade = 0.93 + 0.1 * Hash(cell);
  return vec2(mix(0.8, shade, grout), 0.0);
#elif PATTERN == 2
  // stone courses: rows of blocks round every face
  float along = top ? p.x + p.z : (abs(n.x) > 0.5 ? p.z : p.x);
  vec2 q = vec2(along / scale, (top ? p.z : p.y) / (scale * 0.5));
  q.x += mod(floor(q.y), 2.0) * 0.5;
  vec2 f = fract(q);
  float edge = min(min(f.x, 1.0 - f.x) * scale, min(f.y, 1.0 - f.y) * scale * 0.5);
  return vec2(mix(0.7, 0.92 + 0.14 * Hash(floor(q)), smoothstep(0.02, 0.06, edge)), 0.0);
#elif PATTERN == 3
  // sand ripples: soft waves across the way, bent by noise
  float w = sin((p.z + 0.8 * Noise(p.xz * 0.35)) * 6.2831 / scale);
  return vec2(0.95 + 0.05 * w, 0.0);
#elif PATTERN == 4
  // kerb stripes: blocks of the two colours along z
  return vec2(1.0, step(0.5, fract(p.z / (2.0 * scale))));
#elif PATTERN == 5
  // ground: large patches and smaller mottling, in world units
  float patches = Noise(vWorld.xz / (scale * 4.0)) * 0.7 + Noise(vWorld.xz / (scale * 0.5)) * 0.3;
  return vec2(0.85 + 0.3 * patches, 0.0);
#else
  return vec2(1.0, 0.0);
#endif
}

#if SHADOWED
float SunShadow() {
  vec3 q = vShadow;
  if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 0.0;
  // One filtered comparison (the hardware's 2 x 2 bilinear test): an edge a texel wide, about
  // 6 cm at the default size and distance, which is a few pixels near the hero.
  float lit = texture(uShadowMap, q);
  float fade = 1.0 - smoothstep(uShadow.z * 0.8, uShadow.z, length(vWorld - uCameraPosition));
  return (1.0 - lit) * fade;
}
#endif

void main() {
  vec4 base = uBaseColor * texture(uTexture, vUv);
#if PATTERN > 0
  vec2 pattern = Pattern(max(uPattern.y, 0.01), vLocal, vLocalNormal);
  base.rgb = mix(base.rgb, uPatternColor, pattern.y);
  base.rgb *= mix(1.0, pattern.x, uPattern.z);
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float sun = max(dot(n, -uSunDirection), 0.0);
#if SHADOWED
  if (sun > 0.0) sun *= 1.0 - uShadow.y * SunShadow();
#endif
  light += uSunColor * sun;
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPosition[i] - vWorld;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 0.0001)), 0.0);
  }
  vec3 c = mix(base.rgb * light, base.rgb, uUnlit) + uEmission;
#if RIM
  vec3 v = normalize(uCameraPosition - vWorld);
  // Times the tint, so a darkened figure (a hero not owned) gets no glowing outline.
  c += uRim.rgb * uBaseColor.rgb * uRim.w * pow(1.0 - max(dot(n, v), 0.0), uRimPower);
#endif
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, base.a);
}
)";

// The shadow map's depth pass: positions only.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// Depth is written by the rasteriser itself, and the shadow framebuffer has no colour attachment,
// so there is nothing to output.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// A triangle covering the view; vY runs 0 at the bottom to 1 at the top.
constexpr const char* kSkyVertex = R"(
out float vY;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The smoothstep flattens the gradient near the horizon and the top: a quarter of the way up, the
// mix is about 0.16 instead of 0.25.
constexpr const char* kSkyFragment = R"(
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vY)), 1.0); }
)";

// Corners arrive already placed in world space, so there is no model matrix. Blob shadows and
// particles both use this layout.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Turns a square quad into a soft disc: full opacity up to 0.55 of the radius, half at 0.775, none
// from 1.0 on. The quad's corners lie at about 1.41 and are discarded.
constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float a = 1.0 - smoothstep(0.55, 1.0, d);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Overlay quads and blits: pixels in, an orthographic matrix maps them to the target.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The vertex colour tints the texture. A quad without a texture samples the white texel and comes
// out in its plain colour, so one program serves both.
constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Returns a shader object the caller must delete. A compile error becomes an exception holding up
// to 2047 characters of the driver's log.
GLuint Compile(GLenum kind, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("a shader did not compile: {}", log));
  }
  return shader;
}

// A linked program with a cache of uniform locations by name. A missing name is cached as -1,
// which glUniform calls ignore, so shared setup code can set uniforms that a variant does not
// have.
struct Program {
  GLuint id = 0;
  std::map<std::string, GLint, std::less<>> uniforms;
  GLint U(std::string_view name) {
    // The map's transparent comparison finds a string_view without building a string. Only a miss
    // makes one, which glGetUniformLocation needs for its terminating zero.
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, std::string(name).c_str());
    uniforms.emplace(std::string(name), loc);
    return loc;
  }
};

// Builds a program from two sources that carry no version line of their own. The version directive
// has to come before other code, so the header goes first, then the defines that choose a variant,
// then the shader text.
Program Link(bool gles, const char* vertex, const char* fragment, const std::string& defines = {}) {
  std::string header =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  header += defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // The program keeps attached shaders alive, so deleting them here only marks them; they go when
  // the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("a shader program did not link: {}", log));
  }
  return p;
}

// ---------------------------------------------------------------- device resources

// Device objects die with their owner; once the context is gone they are only forgotten.
// A mesh's vertex and index buffers are made once and refilled in place when the mesh changes
// (a batch baked again), orphaning the old storage rather than waiting for draws that still read it.
struct GlMesh : GpuResource {
  // Watches the device's flag. Once it has expired, the destructor skips the GL calls, as the
  // context may no longer exist.
  std::weak_ptr<bool> alive;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::size_t vboBytes = 0, iboBytes = 0;               // the buffers' sizes
  // With 36 indices in submesh 0, submesh 1 starts at byte 144, since an index takes 4 bytes.
  std::vector<std::pair<std::size_t, GLsizei>> ranges;  // per submesh: byte offset, index count
  ~GlMesh() override {
    if (alive.expired()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

struct GlTarget : GpuResource {
  // An unset weak pointer also counts as expired. The device's own screen target never sets it, so
  // its destructor frees nothing and the device deletes those objects by hand.
  std::weak_ptr<bool> alive;
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, depthBits = 0;
  ~GlTarget() override {
    if (alive.expired()) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

// The GPU copy of one texture. An id of 0 means nothing has been sent yet, and the apply count
// records which state of the pixels the copy holds.
struct GlTexture {
  GLuint id = 0;
  std::weak_ptr<Texture2D> owner;  // tells a live entry from one whose texture has gone
  std::uint64_t applies = 0;
};

// Fills in an empty target and leaves its framebuffer and texture bound. It does not free what the
// target held before, and it throws when the driver rejects the combination.
void MakeTarget(GlTarget& t, int width, int height, int depthBits) {
  t.width = width;
  t.height = height;
  t.depthBits = depthBits;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps. This texture has a single level, so without this
  // line it would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depthBits > 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // More than 16 bits gives a 24-bit buffer, anything from 1 to 16 gives a 16-bit one, and 0 has
    // already skipped depth altogether.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error(fmt::format("a {} x {} render target is not complete", width, height));
}

// The field order and sizes are the ones StreamVao describes to GL, so a change here needs the
// same change there.
struct OverlayVertex {
  glm::vec2 position, uv;
  glm::vec4 color;
};

// Nine floats, 36 bytes, with the texture coordinate at byte 12 and the colour at byte 20.
// StreamVao relies on this layout.
struct ParticleVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

glm::vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

}  // namespace

// ---------------------------------------------------------------- the device

struct GlRenderDevice::Impl {
  bool gles = false;
  // The one strong reference to the flag. Meshes and targets hold weak ones, so resetting it tells
  // them all at once that the device is gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  Program sky, particle, overlay, depth;
  // The lit program's variants, linked on first use: the surface pattern (0-5), whether the draw
  // is shadowed, whether it has a rim light. A software rasteriser pays for the code a draw runs,
  // not for the code its uniforms switch off, so each draw runs only what it needs.
  struct LitProgram {
    Program program;
    bool linked = false;
    // The serial is raised before a view uses it, so 0 matches no view and a newly linked variant
    // gets its uniforms.
    std::uint64_t preparedView = 0;  // the view whose uniforms it holds
    GLint model = -1, normal = -1, base = -1, emission = -1, unlit = -1, pattern = -1, patternColor = -1,
          rim = -1, shadow = -1;
  };
  static constexpr int kPatterns = 6;
  // Indexed by pattern times 4, plus 2 when shadowed, plus 1 with a rim. Pattern 5 with both is
  // slot 23, the last of 24.
  std::array<LitProgram, kPatterns * 4> lit;
  std::uint64_t viewSerial = 0;
  // A core profile refuses to draw without a bound vertex array, even for the sky, which has no
  // attributes.
  GLuint emptyVao = 0;
  // The sun's shadow map: a depth texture compared in the lit shader (hardware 2 x 2 filtering).
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  GLuint white = 0;
  GlTarget screen;
  // Streamed geometry: rebuilt each frame into buffers that only grow.
  GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
  // Particles and blob shadows share these buffers, and so they share this count too.
  std::size_t particleCapacity = 0;  // quads the index buffer holds
  GLsync lastFrame = nullptr;        // signalled when the GPU has finished the last presented frame
  std::vector<ParticleVertex> particleVertices;
  GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  std::size_t overlayCapacity = 0;
  std::vector<OverlayVertex> overlayVertices;
  OverlayOrder overlayOrder;
  // Keyed by address, which a later texture may reuse after the first is freed. The entry's weak
  // owner is what tells the two apart.
  std::map<const Texture2D*, GlTexture> textures;
  std::vector<std::uint8_t> readBuffer;
  // Scratch space shared by all mesh uploads. It is cleared but keeps its memory, so repeated
  // baking does not allocate each time.
  std::vector<float> meshData;  // a mesh's interleaved vertices on their way to its buffer
  std::vector<std::uint32_t> meshIndices;
  bool imgui = false;

  // Finds the GL target behind a render texture, with null meaning the screen surface. A missing
  // target, or one whose size or depth differs, is replaced, and its old picture is lost. Making
  // one changes the bound framebuffer, so callers bind the result themselves.
  GlTarget& TargetOf(RenderTexture* rt) {
    if (rt == nullptr) return screen;
    auto* t = dynamic_cast<GlTarget*>(rt->gpu.get());
    if (t == nullptr || t->width != rt->Width() || t->height != rt->Height() ||
        t->depthBits != rt->DepthBits()) {
      auto made = std::make_unique<GlTarget>();
      made->alive = alive;
      MakeTarget(*made, rt->Width(), rt->Height(), rt->DepthBits());
      t = made.get();
      rt->gpu = std::move(made);
    }
    return *t;
  }

  // The viewport has to follow the framebuffer, as GL keeps the previous one when targets of
  // different sizes are switched.
  void Bind(GlTarget& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
  }

  // Works on the texture bound to the active unit. Mipmap filters are chosen only when the chain
  // exists, because asking for missing levels makes a texture incomplete.
  static void SetFilter(FilterMode mode, bool mips) {
    GLint mag = mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mode == FilterMode::Point       ? GL_NEAREST
                : !mips                         ? GL_LINEAR
                : mode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  }

  // Uploads the pixels in full, reusing the entry's id if it has one, and records the apply count
  // so that BindTexture sees the copy as current. The texture stays bound to the active unit.
  void Send(const Texture2D& tex, GlTexture& entry) {
    if (entry.id == 0) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows are tightly packed. A 3-pixel RGB row is 9 bytes, while GL's default alignment of 4
    // would step 12 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool rgb = tex.Format() == TextureFormat::RGB24;
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, tex.Width(), tex.Height(), 0,
                 rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, tex.RawData().data());
    // Smaller levels are derived from the level just sent, so they must be made again after every
    // upload.
    if (tex.MipChain()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.applies = tex.ApplyCount();
  }

  // Binds the texture to unit 0, uploading it when the device has no current copy.
  void BindTexture(const std::shared_ptr<Texture2D>& tex) {
    // Selecting unit 0 first keeps the shadow map on unit 1 in place while materials change.
    glActiveTexture(GL_TEXTURE0);
    if (!tex || tex->IsDestroyed()) {
      glBindTexture(GL_TEXTURE_2D, white);
      return;
    }
    // Creates an empty entry on first sight. The test below then sends the pixels for a new entry,
    // a reused address or changed pixels, and skips the upload otherwise.
    GlTexture& entry = textures[tex.get()];
    auto owner = entry.owner.lock();
    if (owner.get() != tex.get() || entry.applies != tex->ApplyCount() || entry.id == 0) {
      entry.owner = tex;
      Send(*tex, entry);
    }
    glBindTexture(GL_TEXTURE_2D, entry.id);
    SetFilter(tex->GetFilterMode(), tex->MipChain());
  }

  // Fills `buffer` with `bytes` of `data`. A buffer filled before keeps its storage while the data
  // fits (the old contents orphaned, not waited for) and grows with room to spare otherwise, so a
  // mesh baked again every frame settles on one size.
  static void Fill(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    // A capacity of 0 marks a buffer never filled. It is stored as at least 1, so even an empty
    // mesh counts as filled from then on.
    if (capacity == 0) {
      capacity = std::max<std::size_t>(bytes, 1);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), bytes > 0 ? data : nullptr, GL_STATIC_DRAW);
      return;
    }
    // Growth is by half or to the needed size, whichever is larger: with 1000 bytes held, 1100 are
    // stored in 1500 and 2000 in exactly 2000.
    if (bytes > capacity) capacity = std::max(bytes, capacity + capacity / 2);
    // Passing null gives the buffer new storage under the same name. Draws already queued keep the
    // old contents, and the vertex array needs no new buffer.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }

  // Returns the mesh's GL buffers, building or refilling them when the mesh's version has moved
  // on. A refill binds and then unbinds a vertex array, so callers bind the returned one
  // afterwards.
  GlMesh& MeshOf(const Mesh& mesh) {
    auto* m = dynamic_cast<GlMesh*>(mesh.gpu.get());
    if (m != nullptr && m->version == mesh.Version()) return *m;
    if (m == nullptr) {
      auto made = std::make_unique<GlMesh>();
      made->alive = alive;
      glGenVertexArrays(1, &made->vao);
      glGenBuffers(1, &made->vbo);
      glGenBuffers(1, &made->ibo);
      m = made.get();
      mesh.gpu = std::move(made);
    }
    m->version = mesh.Version();
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.Uv();
    const auto& pp = mesh.PatternPositions();
    const auto& pn = mesh.PatternNormals();
    const bool patternSpace = !pp.empty();
    // Position, normal and texture coordinate take 8 floats. A pattern position and normal of its
    // own add 6, making a vertex 56 bytes instead of 32.
    const std::size_t floats = patternSpace ? 14 : 8;
    std::vector<float>& data = meshData;
    data.clear();
    data.reserve(v.size() * floats);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Missing normals point up and missing texture coordinates are zero, so a mesh with short
      // arrays still has complete vertices.
      glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
      glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.f);
      data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
      // Once pattern positions are present, both pattern arrays are read for each vertex and must
      // be as long as the position array.
      if (patternSpace) data.insert(data.end(), {pp[i].x, pp[i].y, pp[i].z, pn[i].x, pn[i].y, pn[i].z});
    }
    std::vector<std::uint32_t>& indices = meshIndices;
    indices.clear();
    m->ranges.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      const auto& tri = mesh.GetTriangles(s);
      // The offset is taken before this submesh's indices are appended, so it marks where they
      // begin.
      m->ranges.emplace_back(indices.size() * sizeof(std::uint32_t), static_cast<GLsizei>(tri.size()));
      indices.insert(indices.end(), tri.begin(), tri.end());
    }
    // The index buffer binding belongs to the vertex array, so the array has to be bound before
    // the buffers are filled.
    glBindVertexArray(m->vao);
    Fill(GL_ARRAY_BUFFER, m->vbo, m->vboBytes, data.data(), data.size() * sizeof(float));
    Fill(GL_ELEMENT_ARRAY_BUFFER, m->ibo, m->iboBytes, indices.data(),
         indices.size() * sizeof(std::uint32_t));
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    const auto at = [](std::size_t floatsIn) { return reinterpret_cast<void*>(floatsIn * sizeof(float)); };
    // The layout is stated again on every refill, because a mesh may gain or lose its pattern
    // space and the stride changes with it.
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(6));
    // Without a pattern space of its own, the pattern reads the position and the normal.
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(patternSpace ? 8 : 0));
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(patternSpace ? 11 : 3));
    glBindVertexArray(0);
    return *m;
  }

  // Quad index buffer for `quads` quads (0 1 2, 0 2 3 per quad).
  static void QuadIndices(GLuint ibo, std::size_t quads) {
    // The second quad gets 4 5 6, 4 6 7. The indices depend only on the number of quads, so they
    // are rebuilt only on growth. The caller must have the right vertex array bound, as the index
    // binding is stored in it.
    std::vector<std::uint32_t> idx;
    idx.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
      std::uint32_t b = q * 4;
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
  }

  // Makes a vertex array with its two buffers, still empty, for particle vertices or for overlay
  // vertices. The attributes follow the vertex structs: position, texture coordinate, colour.
  static GLuint StreamVao(GLuint& vbo, GLuint& ibo, bool threeD) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    GLsizei stride = threeD ? sizeof(ParticleVertex) : sizeof(OverlayVertex);
    int posSize = threeD ? 3 : 2;
    // The texture coordinate follows the position: byte 12 for particles, byte 8 for overlay
    // quads. The colour comes two floats later.
    std::size_t uvAt = static_cast<std::size_t>(posSize) * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, posSize, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvAt));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(uvAt + 2 * sizeof(float)));
    glBindVertexArray(0);
    return vao;
  }

  // Called from DrawOverlay once a panel exists. The context must come first, since the style,
  // platform and renderer parts all store their state in it.
  void StartImGui(GlWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the program
    ImGui::StyleColorsDark();
    ImGuiLayer::StartPlatform(window);
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    imgui = true;
  }

  // Returns the variant for a draw, compiling it on first request, so a new combination can cost a
  // pause in mid-game. Patterns outside 0 to 5 are clamped to keep the index in the array.
  LitProgram& Lit(int pattern, bool shadowed, bool rim) {
    pattern = std::clamp(pattern, 0, kPatterns - 1);
    LitProgram& l = lit[static_cast<std::size_t>(pattern * 4 + (shadowed ? 2 : 0) + (rim ? 1 : 0))];
    if (l.linked) return l;
    l.program = Link(gles, kLitVertex, kLitFragment,
                     fmt::format("#define PATTERN {}\n#define SHADOWED {}\n#define RIM {}\n", pattern,
                                 shadowed ? 1 : 0, rim ? 1 : 0));
    Program& p = l.program;
    // Per-draw locations are kept as plain fields, so the inner loop needs no lookup by name.
    l.model = p.U("uModel");
    l.normal = p.U("uNormalMatrix");
    l.base = p.U("uBaseColor");
    l.emission = p.U("uEmission");
    l.unlit = p.U("uUnlit");
    l.pattern = p.U("uPattern");
    l.patternColor = p.U("uPatternColor");
    l.rim = p.U("uRim");
    l.shadow = p.U("uShadow");
    l.linked = true;
    return l;
  }

  // (Re)makes the shadow map at `size` texels; 1 makes a placeholder the shader may sample.
  void MakeShadowMap(int size) {
    // The size is recorded only at the end, after the completeness check, so a failed attempt is
    // not taken for a finished map.
    if (size == shadowSize) return;
    if (shadowTexture == 0) glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a shadow sampler return the result of the depth comparison. With linear filtering, GL
    // blends the neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (shadowFbo == 0) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, colour drawing and reading are turned off. This is state of the
    // framebuffer and needs setting only here.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error(fmt::format("a {} x {} shadow map is not complete", size, size));
    shadowSize = size;
  }

  // Draws the casters' depth as the sun sees them. Back faces only: the front faces of closed
  // meshes then sit in front of the stored depth, so lit surfaces do not shadow themselves.
  void DrawShadowMap(const ShadowMapPass& pass, int size) {
    // Leaves the shadow framebuffer and its small viewport bound, so the view's own target has to
    // be bound after this pass.
    MakeShadowMap(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by a fixed step and more on steep slopes, to
    // keep surfaces near the caster from flickering into shadow.
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depth.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.lightViewProjection));
    GLint uModel = depth.U("uModel");
    for (const DrawItem& item : pass.casters) {
      // Comes before the vertex array is bound below, because a stale mesh is refilled here and
      // that unbinds it.
      GlMesh& mesh = MeshOf(*item.mesh);
      glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
      // The light's view has no turned-over z, so front faces wind counter-clockwise here.
      glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.f ? GL_CW : GL_CCW);
      glBindVertexArray(mesh.vao);
      auto [offset, count] = mesh.ranges[static_cast<std::size_t>(item.submesh)];
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Back to culling back faces, and the offset is off, so neither setting carries into later
    // passes.
    glCullFace(GL_BACK);
  }

  // Blob shadows: flat soft discs just above the ground, blended over the opaque scene (the
  // particle program's soft round quad, in black).
  void DrawBlobs(const std::vector<BlobShadowItem>& blobs, const glm::mat4& viewProjection) {
    // Borrows the particle vertices and buffers. The view's particles refill them later, which is
    // fine because each glBufferData call gives the buffer new storage.
    particleVertices.clear();
    for (const BlobShadowItem& b : blobs) {
      // Raised 0.02 units so that the disc does not share its depth with flat ground.
      glm::vec3 c = b.position + glm::vec3(0.f, 0.02f, 0.f);
      glm::vec4 col{0.f, 0.f, 0.f, b.opacity};
      // The two half-axes run along world x and z, so the disc lies flat however the camera is
      // turned.
      glm::vec3 r{b.radius, 0.f, 0.f}, u{0.f, 0.f, b.radius};
      particleVertices.push_back({c - r - u, {0, 0}, col});
      particleVertices.push_back({c - r + u, {0, 1}, col});
      particleVertices.push_back({c + r + u, {1, 1}, col});
      particleVertices.push_back({c + r - u, {1, 0}, col});
    }
    std::size_t quads = blobs.size();
    glBindVertexArray(particleVao);
    if (quads > particleCapacity) {
      particleCapacity = std::max<std::size_t>(quads, particleCapacity * 2);
      QuadIndices(particleIbo, particleCapacity);
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    // A flat disc has one fixed winding, and without culling it does not matter which way that
    // faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset draws the disc nearer to the viewer than the ground, where the small
    // lift alone is too little at a distance.
    glPolygonOffset(-1.f, -2.f);
    glUseProgram(particle.id);
    glUniformMatrix4fv(particle.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void StopImGui() {
    // Does nothing if the panels never started. Otherwise the parts go down in the reverse order
    // of StartImGui, with the context last.
    if (!imgui) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGuiLayer::StopPlatform();
    ImGui::DestroyContext();
    imgui = false;
  }
};

// Needs the window's GL context to be current. Programs, the white texel, the streaming buffers
// and the screen surface are made at once; shader or surface failures throw from here. The device
// registers itself for textures only after all of that has succeeded.
GlRenderDevice::GlRenderDevice(GlWindow& window) : window_(window), impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.gles = window.IsGles();
  d.Lit(0, false, false);  // the plain variant now: a driver that cannot compile it fails at start
  d.sky = Link(d.gles, kSkyVertex, kSkyFragment);
  d.particle = Link(d.gles, kParticleVertex, kParticleFragment);
  d.overlay = Link(d.gles, kOverlayVertex, kOverlayFragment);
  d.depth = Link(d.gles, kDepthVertex, kDepthFragment);
  // One texel is enough to keep a complete depth texture on the shadow unit until a view casts
  // shadows.
  d.MakeShadowMap(1);
  glGenVertexArrays(1, &d.emptyVao);
  glGenTextures(1, &d.white);
  glBindTexture(GL_TEXTURE_2D, d.white);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Without this the single-level texel would keep the mipmap filter and be incomplete.
  Impl::SetFilter(FilterMode::Point, false);
  d.particleVao = Impl::StreamVao(d.particleVbo, d.particleIbo, true);
  d.overlayVao = Impl::StreamVao(d.overlayVbo, d.overlayIbo, false);
  d.particleVertices.reserve(4 * 1024);
  d.overlayVertices.reserve(4 * 1024);
  glm::ivec2 size = window.DrawableSize();
  MakeTarget(d.screen, size.x, size.y, 24);
  Texture2D::SetDevice(this);
  Log::Debugf("renderer: {} ({}), {} x {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), size.x, size.y);
}

// Frees everything while the context is still current. Textures are detached first, so none
// reaches this device during the teardown, and ImGui stops while its GL objects can still be
// deleted.
GlRenderDevice::~GlRenderDevice() {
  Impl& d = *impl_;
  if (Texture2D::Device() == this) Texture2D::SetDevice(nullptr);
  d.StopImGui();
  if (d.lastFrame != nullptr) glDeleteSync(d.lastFrame);
  for (auto& [tex, entry] : d.textures) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &d.white);
  GLuint vaos[] = {d.emptyVao, d.particleVao, d.overlayVao};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[] = {d.particleVbo, d.particleIbo, d.overlayVbo, d.overlayIbo};
  glDeleteBuffers(4, buffers);
  for (Program* p : {&d.sky, &d.particle, &d.overlay, &d.depth}) glDeleteProgram(p->id);
  for (auto& l : d.lit)
    if (l.linked) glDeleteProgram(l.program.id);
  glDeleteFramebuffers(1, &d.shadowFbo);
  glDeleteTextures(1, &d.shadowTexture);
  // The screen target has no link to the alive flag, so its own destructor would leave these three
  // objects behind.
  glDeleteFramebuffers(1, &d.screen.fbo);
  glDeleteTextures(1, &d.screen.color);
  glDeleteRenderbuffers(1, &d.screen.depth);
  *d.alive = false;
  d.alive.reset();  // meshes and targets still holding device objects only forget them now
}

// The surface's size, which follows the window only at the next BeginFrame and so stays the same
// for the whole frame.
glm::ivec2 GlRenderDevice::ScreenSize() const {
  return {impl_->screen.width, impl_->screen.height};
}

// Starts a frame: matches the surface to the window's current size, then clears it. On a resize
// the old GL objects are deleted by hand, as the target's destructor leaves them alone.
void GlRenderDevice::BeginFrame() {
  Impl& d = *impl_;
  glm::ivec2 size = window_.DrawableSize();
  if (size.x != d.screen.width || size.y != d.screen.height) {
    glDeleteFramebuffers(1, &d.screen.fbo);
    glDeleteTextures(1, &d.screen.color);
    glDeleteRenderbuffers(1, &d.screen.depth);
    d.screen = GlTarget{};
    MakeTarget(d.screen, size.x, size.y, 24);
  }
  // Without any camera the screen is black, not last frame's picture.
  d.Bind(d.screen);
  // Clearing obeys both the scissor rectangle and the depth mask. A leftover of either would leave
  // part of the surface or its depth uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderDevice::Clear(RenderTexture* target, const Color& color) {
  Impl& d = *impl_;
  d.Bind(d.TargetOf(target));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's view: shadow map, background, opaque items, blob shadows, transparent items,
// then particles. The order matters, as blended things mix with what is already in the target and
// do not write depth themselves.
void GlRenderDevice::DrawView(const CameraView& view, const DrawLists& lists, const FrameLights& lights) {
  Impl& d = *impl_;
  const RenderSettings& rs = RenderSettings::Current();
  const bool shadowed = lists.shadow.enabled;
  // Settings outside 64 to 4096 are pulled in, so a size of 8192 gives a 4096 map.
  const int mapSize = std::clamp(rs.shadowMapSize, 64, 4096);
  // Runs before the target is bound, because it switches framebuffer and viewport.
  if (shadowed) d.DrawShadowMap(lists.shadow, mapSize);
  GlTarget& target = d.TargetOf(view.target);
  d.Bind(target);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case Camera::ClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Sky:
      // Only depth is cleared, since the sky covers every pixel. With the depth test off the sky
      // writes no depth, so the whole scene is drawn in front of it.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glUseProgram(d.sky.id);
      glUniform3fv(d.sky.U("uTop"), 1, glm::value_ptr(Rgb(rs.skyTop)));
      glUniform3fv(d.sky.U("uHorizon"), 1, glm::value_ptr(Rgb(rs.skyHorizon)));
      glBindVertexArray(d.emptyVao);
      // The three vertex numbers give the corners (-1, -1), (3, -1) and (-1, 3), one triangle that
      // covers the view without a diagonal seam.
      glDrawArrays(GL_TRIANGLES, 0, 3);
      CountDraw(1);
      break;
    case Camera::ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }

  glm::mat4 viewProjection = view.projection * view.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes wind front faces so that the first two edges' cross product points outward; the
  // view's turned-over z makes those faces clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  // The view's uniforms, given to each lit variant the first time it draws in this view.
  const std::uint64_t serial = ++d.viewSerial;
  const glm::vec3 fog{rs.fogStart, rs.fogEnd, rs.fog ? 1.f : 0.f};
  // Uniform values stay with their program, so a variant needs these once per view. The program
  // must be in use when this is called.
  const auto prepare = [&](Program& p) {
    glUniformMatrix4fv(p.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.U("uAmbientSky"), 1, glm::value_ptr(Rgb(rs.ambient)));
    glUniform3fv(p.U("uAmbientGround"), 1, glm::value_ptr(Rgb(rs.ambientGround)));
    glUniform1f(p.U("uRimPower"), std::max(rs.rimPower, 0.5f));
    // Colour and shadow samplers may not point at the same unit in one draw, and both start at 0,
    // so this one is moved to unit 1.
    glUniform1i(p.U("uShadowMap"), 1);
    // Variants without shadows have no such uniform; the location is then -1 and the call does
    // nothing.
    glUniformMatrix4fv(p.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(lists.shadow.lightViewProjection));
    glUniform1f(p.U("uShadowTexel"), 1.f / static_cast<float>(mapSize));
    glUniform3fv(p.U("uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
    glUniform3fv(p.U("uSunColor"), 1, glm::value_ptr(lights.sunColor));
    glUniform1i(p.U("uPointCount"), lights.pointCount);
    // Without point lights the arrays are left alone, and the shader's loop stops at the count.
    // The shader's arrays have room for 8.
    if (lights.pointCount > 0) {
      glUniform3fv(p.U("uPointPosition"), lights.pointCount, glm::value_ptr(lights.pointPosition[0]));
      glUniform3fv(p.U("uPointColor"), lights.pointCount, glm::value_ptr(lights.pointColor[0]));
      glUniform1fv(p.U("uPointRange"), lights.pointCount, lights.pointRange);
    }
    glUniform3fv(p.U("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(p.U("uFog"), 1, glm::value_ptr(fog));
    glUniform3fv(p.U("uFogColor"), 1, glm::value_ptr(Rgb(rs.fogColor)));
    glUniform1i(p.U("uTexture"), 0);
  };
  // The map (or the 1-texel placeholder) stays on unit 1 for the whole view.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d.shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  const glm::vec3 rim = Rgb(rs.rimColor);
  const float shadowStrength = std::clamp(rs.shadowStrength, 0.f, 1.f);
  Impl::LitProgram* current = nullptr;

  // A material's uniforms and texture are set when it or the program differs from the last item's.
  const Material* currentMaterial = nullptr;
  // Tells "nothing set yet" from "a null material is set", which the pointer alone cannot do.
  bool materialSet = false;
  auto draw = [&](const DrawItem& item) {
    // Fetched before any vertex array is bound, since a refill unbinds it.
    GlMesh& mesh = d.MeshOf(*item.mesh);
    const Material* m = item.material;
    // The material's properties, looked up by name only when it changed.
    const MaterialLook& look = MaterialLook::Of(m);
    const Color base = look.base;
    const Color emission = look.emission;
    const bool unlit = look.unlit;
    glm::vec4 pattern{0.f};
    Color second = base;
    float rimStrength = 0.f;
    // Unlit and missing materials keep pattern 0 and no rim, which leads them to the cheapest
    // variant.
    if (m != nullptr && !unlit) {
      pattern = {look.pattern, look.patternScale, look.patternStrength, 0.f};
      second = look.patternColor;
      rimStrength = look.rim;
    }
    // The pattern number is stored as a float and rounded. The shadow code is chosen only when the
    // view has shadows, the item receives them and its material is lit.
    Impl::LitProgram& l = d.Lit(static_cast<int>(std::lround(pattern.x)),
                                shadowed && item.receiveShadows && !unlit, rimStrength > 0.f);
    bool programChanged = false;
    if (&l != current) {
      glUseProgram(l.program.id);
      if (l.preparedView != serial) {
        prepare(l.program);
        l.preparedView = serial;
      }
      current = &l;
      programChanged = true;
    }
    // The inverse transpose keeps normals at right angles to stretched surfaces. With x scaled by
    // 2, a normal (1, 1, 0) becomes (0.5, 1, 0), which the shader then normalises.
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(l.normal, 1, GL_FALSE, glm::value_ptr(normal));
    // A new program has none of these values for this item, so a change of program sends them
    // again even for the same material. Items sorted by program and material skip most of this.
    if (programChanged || !materialSet || m != currentMaterial) {
      glUniform4f(l.base, base.r, base.g, base.b, base.a);
      glUniform3f(l.emission, emission.r, emission.g, emission.b);
      glUniform1f(l.unlit, unlit ? 1.f : 0.f);
      glUniform4fv(l.pattern, 1, glm::value_ptr(pattern));
      glUniform3f(l.patternColor, second.r, second.g, second.b);
      glUniform4f(l.rim, rim.r, rim.g, rim.b, rimStrength);
      glUniform3f(l.shadow, 1.f, shadowStrength, lists.shadow.distance);
      d.BindTexture(m ? m->MainTexture() : nullptr);
      currentMaterial = m;
      materialSet = true;
    }
    // A mirrored placement (negative scale) turns the winding over.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.f ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    auto [offset, count] = mesh.ranges[static_cast<std::size_t>(item.submesh)];
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    // Three indices make one triangle in the statistics.
    CountDraw(count / 3);
  };

  glDisable(GL_BLEND);
  for (const DrawItem& item : lists.opaque) draw(item);
  glEnable(GL_BLEND);
  // Alpha is blended with its own factors so that coverage adds up properly: half-opaque over an
  // empty target leaves 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque scene but leave no depth, so they do not
  // hide one another.
  glDepthMask(GL_FALSE);
  if (!lists.blobs.empty()) {
    d.DrawBlobs(lists.blobs, viewProjection);
    // DrawBlobs turned culling off, and the transparent meshes need it again.
    glEnable(GL_CULL_FACE);
    current = nullptr;  // the blobs took the program
  }
  for (const DrawItem& item : lists.transparent) draw(item);

  // Particles: camera-facing quads, blended, depth-tested against the scene but not written.
  if (!lists.particles.empty()) {
    d.particleVertices.clear();
    // All systems go into one vertex list and one draw. They are blended in list order, with no
    // sorting by depth here.
    for (const ParticleSystem* ps : lists.particles) {
      for (int i = 0; i < ps->ParticleCount(); ++i) {
        const auto& pt = ps->GetParticle(i);
        float half = ps->SizeAt(pt) * 0.5f;
        Color c = ps->ColorAt(pt);
        glm::vec4 col{c.r, c.g, c.b, c.a};
        // Scaling the camera's right and up vectors by half the size turns each quad to face the
        // view.
        glm::vec3 r = view.right * half, u = view.up * half;
        d.particleVertices.push_back({pt.position - r - u, {0, 0}, col});
        d.particleVertices.push_back({pt.position - r + u, {0, 1}, col});
        d.particleVertices.push_back({pt.position + r + u, {1, 1}, col});
        d.particleVertices.push_back({pt.position + r - u, {1, 0}, col});
      }
    }
    std::size_t quads = d.particleVertices.size() / 4;
    glBindVertexArray(d.particleVao);
    // Doubling keeps index rebuilds rare: with room for 100 quads, 101 raise it to 200.
    if (quads > d.particleCapacity) {
      d.particleCapacity = std::max<std::size_t>(quads, d.particleCapacity * 2);
      Impl::QuadIndices(d.particleIbo, d.particleCapacity);
    }
    glBindBuffer(GL_ARRAY_BUFFER, d.particleVbo);
    // Replaces the storage outright, so blobs drawn earlier from the same buffer keep their data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.particleVertices.size() * sizeof(ParticleVertex)),
                 d.particleVertices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glUseProgram(d.particle.id);
    glUniformMatrix4fv(d.particle.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    CountDraw(static_cast<std::int64_t>(quads) * 2);
  }
  // Leaves depth writing on and blending and culling off for whatever is drawn next.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Draws the interface quads and then the developer panels onto the screen surface, without depth,
// so later drawing covers earlier. Quads come in screen pixels and are batched by the order plan.
void GlRenderDevice::DrawOverlay(std::span<const OverlayQuad> quads) {
  Impl& d = *impl_;
  d.Bind(d.screen);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (!quads.empty()) {
    // Quads that share no pixel with what lies between join an earlier run of their texture.
    d.overlayOrder.Plan(quads);
    d.overlayVertices.clear();
    // Vertices are written in planned order, not in the caller's, so each run is one continuous
    // stretch of the buffer.
    for (std::uint32_t i : d.overlayOrder.Order()) {
      const OverlayQuad& q = quads[i];
      glm::vec4 c{q.color.r, q.color.g, q.color.b, q.color.a};
      d.overlayVertices.push_back({{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c});
      d.overlayVertices.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c});
      d.overlayVertices.push_back({{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c});
      d.overlayVertices.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c});
    }
    glBindVertexArray(d.overlayVao);
    if (quads.size() > d.overlayCapacity) {
      d.overlayCapacity = std::max(quads.size(), d.overlayCapacity * 2);
      Impl::QuadIndices(d.overlayIbo, d.overlayCapacity);
    }
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.overlayVertices.size() * sizeof(OverlayVertex)),
                 d.overlayVertices.data(), GL_STREAM_DRAW);
    glUseProgram(d.overlay.id);
    // Pixel (0, 0) is the bottom left corner and y runs upward, which is also how glScissor counts
    // its rectangle.
    glm::mat4 ortho =
        glm::ortho(0.f, static_cast<float>(d.screen.width), 0.f, static_cast<float>(d.screen.height));
    glUniformMatrix4fv(d.overlay.U("uProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(d.overlay.U("uTexture"), 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One draw per run of quads with the same texture and clip.
    for (const OverlayOrder::Run& run : d.overlayOrder.Runs()) {
      // A run's first number is a place in the planned order, so it goes through Order() to find
      // the quad. Its texture and clip stand for the whole run.
      const OverlayQuad& first = quads[d.overlayOrder.Order()[run.first]];
      const RectInt& clip = first.clip;
      // A width of 0 or less means no clipping. A negative height is raised to 0, as glScissor
      // rejects negative sizes, and then nothing is drawn.
      if (clip.width > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.x, clip.y, clip.width, std::max(0, clip.height));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      d.BindTexture(first.texture);
      glBindVertexArray(d.overlayVao);
      // Six indices of 4 bytes per quad: a run starting at quad 10 reads from byte 240.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::size_t{run.first} * 6 * sizeof(std::uint32_t)));
      CountDraw(static_cast<std::int64_t>(run.count) * 2);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }
  // The developer panels go over everything.
  if (!ImGuiLayer::Panels().empty()) {
    // ImGui starts in the first frame that has a panel, so a program without panels never creates
    // its context.
    if (!d.imgui) d.StartImGui(window_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiLayer::NewPlatformFrame();
    ImGui::NewFrame();
    // Loops over a copy, so a panel that adds or removes panels while drawing does not disturb the
    // iteration.
    for (ImGuiPanel* panel : std::vector<ImGuiPanel*>(ImGuiLayer::Panels())) panel->DrawImGui();
    ImGui::Render();
    // Binds the surface again in case a panel drew somewhere else in the meantime.
    d.Bind(d.screen);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
}

// Ends the frame. The surface is copied to the window and swapped, unless the window is offscreen,
// and then the previous frame's fence is waited for.
void GlRenderDevice::Present() {
  Impl& d = *impl_;
  // An offscreen surface has nobody looking at it: captures read the screen surface itself.
  if (!window_.IsOffscreen()) {
    glm::ivec2 size = window_.DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // If the window was resized since BeginFrame, the two sizes differ and the picture is
    // stretched for this one frame.
    glBlitFramebuffer(0, 0, d.screen.width, d.screen.height, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
  }
  // Frame pacing: the work of at most one frame stays queued behind this one. Nothing else makes an
  // offscreen surface (or a driver that does not pace its swaps) wait, and the queued frames' command
  // buffers and copies of their data then pile up without bound.
  if (d.lastFrame != nullptr) {
    // Waits at most one second, given in nanoseconds, and carries on either way. The flush flag
    // sends the queued commands off first, so the fence can be reached.
    glClientWaitSync(d.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1'000'000'000});
    glDeleteSync(d.lastFrame);
  }
  // Marks the end of this frame's commands. The next Present waits for it.
  d.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Fills the whole target with the texture, stretched to fit and without blending, so the source's
// alpha is copied as well.
void GlRenderDevice::Blit(const Texture2D& source, RenderTexture* target) {
  Impl& d = *impl_;
  GlTarget& t = d.TargetOf(target);
  d.Bind(t);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // The source's own entry; a texture only known by reference is sent as it is now.
  GlTexture temp;
  GlTexture* entry = nullptr;
  auto it = d.textures.find(&source);
  // The device's copy is used only if it is current and its owner still lives. Otherwise the
  // pixels go into a temporary texture, as a plain reference offers no shared owner to record in
  // the map.
  if (it != d.textures.end() && it->second.applies == source.ApplyCount() && !it->second.owner.expired()) {
    entry = &it->second;
  } else {
    d.Send(source, temp);
    entry = &temp;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry->id);
  Impl::SetFilter(source.GetFilterMode(), source.MipChain());
  // Positions and texture coordinates are the same unit square, and the matrix below maps that
  // square onto the full target.
  OverlayVertex quad[4] = {{{0, 0}, {0, 0}, glm::vec4(1)},
                           {{0, 1}, {0, 1}, glm::vec4(1)},
                           {{1, 1}, {1, 1}, glm::vec4(1)},
                           {{1, 0}, {1, 0}, glm::vec4(1)}};
  glBindVertexArray(d.overlayVao);
  // A blit may come before any overlay has been drawn, when the index buffer is still empty.
  if (d.overlayCapacity < 1) {
    d.overlayCapacity = 64;
    Impl::QuadIndices(d.overlayIbo, d.overlayCapacity);
  }
  glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glUseProgram(d.overlay.id);
  glm::mat4 unit = glm::ortho(0.f, 1.f, 0.f, 1.f);
  glUniformMatrix4fv(d.overlay.U("uProjection"), 1, GL_FALSE, glm::value_ptr(unit));
  glUniform1i(d.overlay.U("uTexture"), 0);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  CountDraw(2);
  glBindVertexArray(0);
  if (entry == &temp) glDeleteTextures(1, &temp.id);
}

// Copies a rectangle of a target into the texture's pixels in memory at (dx, dy). Parts outside
// either one are skipped. The GPU copy is not touched here, and reading waits for the drawing
// before it.
void GlRenderDevice::ReadPixels(RenderTexture* source, RectInt rect, Texture2D& dest, int dx, int dy) {
  Impl& d = *impl_;
  GlTarget& t = d.TargetOf(source);
  // Clip the rectangle to the source and to the destination.
  int x0 = std::max({rect.x, 0, rect.x - dx}), y0 = std::max({rect.y, 0, rect.y - dy});
  // With a rectangle from x -10, 100 wide, a source 80 wide and a destination 64 wide at dx 0,
  // columns 0 to 53 are read and land in 10 to 63.
  int x1 = std::min({rect.x + rect.width, t.width, rect.x + dest.Width() - dx});
  int y1 = std::min({rect.y + rect.height, t.height, rect.y + dest.Height() - dy});
  if (x1 <= x0 || y1 <= y0) return;
  int w = x1 - x0, h = y1 - y0;
  // Always four bytes per pixel, the format read back for any destination. The buffer is kept
  // between calls.
  d.readBuffer.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, d.readBuffer.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Both run bottom row first; copy byte rows, dropping alpha for RGB textures.
  auto raw = dest.RawData();
  int bpp = dest.BytesPerPixel();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* src = &d.readBuffer[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                               static_cast<std::size_t>(x)) *
                                              4];
      // The clipped start is shifted back by the rectangle's corner, so what was cut off at the
      // left or bottom leaves its destination pixels unchanged.
      std::size_t px =
          static_cast<std::size_t>(y0 - rect.y + dy + y) * static_cast<std::size_t>(dest.Width()) +
          static_cast<std::size_t>(x0 - rect.x + dx + x);
      std::memcpy(&raw[px * static_cast<std::size_t>(bpp)], src, static_cast<std::size_t>(bpp));
    }
  }
}

// Refreshes a texture the device already holds and ignores the others. An expired owner means the
// entry belongs to an earlier texture at the same address.
void GlRenderDevice::Upload(const Texture2D& texture) {
  Impl& d = *impl_;
  auto it = d.textures.find(&texture);
  if (it == d.textures.end() || it->second.owner.expired()) return;  // sent on first draw
  d.Send(texture, it->second);
}

// Deletes the GPU copy and forgets the entry. A texture never drawn has none, and one drawn again
// later is simply uploaded anew.
void GlRenderDevice::Release(const Texture2D& texture) {
  Impl& d = *impl_;
  auto it = d.textures.find(&texture);
  if (it == d.textures.end()) return;
  glDeleteTextures(1, &it->second.id);
  d.textures.erase(it);
}

// Blocks until the GPU has carried out everything sent so far, unlike Present, which waits only
// for the frame before.
void GlRenderDevice::Finish() {
  glFinish();
}

}  // namespace engine
