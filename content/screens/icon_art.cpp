/*
 * Draws six icons from signed distance functions and caches each as a texture. IconTexture looks
 * up the cache and calls Make on a miss; Make runs one Draw function on a float canvas and copies
 * the result into a mipmapped texture. The Draw functions paint layers back to front, so the order
 * of their Fill calls decides what stays visible.
 */
#include "content/screens/icon_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>

namespace content::screens {

namespace {

constexpr int kSize = 128;             // pixels on a side
// The square is 2 units wide, so a pixel is 2 / 128 = 0.015625 units.
constexpr float kPixel = 2.f / kSize;  // one pixel in the icon's -1 .. 1 square

// Signed distances (negative inside), in the icon's square units.
float Circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
// `half` includes the rounding: the corner radius is taken off the box first and added back as
// distance. With half {0.84, 0.46} and radius 0.08, the point 0.84 to the right of the centre
// gives q.x = 0.08 and a distance of 0, exactly on the edge.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
  glm::vec2 q = glm::abs(p - c) - half + radius;
  return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
// A convex polygon given counter-clockwise.
template <std::size_t N>
float Polygon(glm::vec2 p, const std::array<glm::vec2, N>& v) {
  float d = -1e9f;
  for (std::size_t i = 0; i < N; ++i) {
    glm::vec2 a = v[i], b = v[(i + 1) % N];
    glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));  // outward for counter-clockwise
    // The largest distance to an edge line wins, so a point is inside when it lies behind all of
    // them.
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}

// Coverage of a shape from its distance: a one-pixel soft edge.
float Cover(float d) {
  // On the outline (d = 0) coverage is 0.5; half a pixel inside it reaches 1 and half a pixel
  // outside it reaches 0.
  return std::clamp(0.5f - d / kPixel, 0.f, 1.f);
}

// Pixels are stored row by row with straight (not premultiplied) alpha and start fully
// transparent. Row 0 is the bottom of the icon's square, where y is near -1.
struct Canvas {
  std::array<glm::vec4, kSize * kSize> px{};
  // Paints `colour(p)` where the shape covers, over what is there.
  void Fill(const std::function<float(glm::vec2)>& shape, const std::function<glm::vec4(glm::vec2)>& colour) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Samples the pixel's centre: x = 0 gives -0.992 and x = 127 gives 0.992.
        glm::vec2 p{(static_cast<float>(x) + 0.5f) * kPixel - 1.f,
                    (static_cast<float>(y) + 0.5f) * kPixel - 1.f};
        float a = Cover(shape(p));
        if (a <= 0.f) continue;
        glm::vec4 c = colour(p);
        a *= c.a;
        glm::vec4& dst = px[static_cast<std::size_t>(y * kSize + x)];
        // The usual "over" blend, divided by the new alpha to keep the colour straight. An opaque
        // edge pixel with coverage 0.5 over a shadow of alpha 0.22 gives 0.5 + 0.22 * 0.5 = 0.61.
        // The test for zero alpha avoids a division by zero when the paint itself is transparent.
        float outA = a + dst.a * (1.f - a);
        glm::vec3 rgb =
            outA > 0.f ? (glm::vec3(c) * a + glm::vec3(dst) * dst.a * (1.f - a)) / outA : glm::vec3(0.f);
        dst = {rgb, outA};
      }
    }
  }
  void Fill(const std::function<float(glm::vec2)>& shape, glm::vec4 colour) {
    Fill(shape, [colour](glm::vec2) { return colour; });
  }
  // A soft drop shadow of a shape, so the icon sits on any card.
  void Shadow(const std::function<float(glm::vec2)>& shape) {
    // Sampling 0.06 higher moves the shadow down by that much, about four pixels, and subtracting
    // 0.02 makes it slightly larger than the shape. It must be painted before the shape it belongs
    // to.
    Fill([&](glm::vec2 p) { return shape(p + glm::vec2(0.f, 0.06f)) - 0.02f; },
         glm::vec4(0.f, 0.f, 0.f, 0.22f));
  }
};

void DrawCoin(Canvas& c) {
  auto disc = [](glm::vec2 p) { return Circle(p, {0, 0}, 0.86f); };
  c.Shadow(disc);
  c.Fill(disc, glm::vec4(0.8f, 0.52f, 0.05f, 1));  // the rim
  c.Fill(
      [](glm::vec2 p) {
        // The face sits 0.02 above the rim's centre, so the rim shows 0.14 wide at the bottom but
        // 0.10 at the top.
        return Circle(p, {0, 0.02f}, 0.74f);
      },
      [](glm::vec2 p) {
        return glm::vec4(
            glm::mix(glm::vec3(0.98f, 0.7f, 0.1f), glm::vec3(1.f, 0.88f, 0.3f), 0.5f + 0.5f * p.y), 1);
      });
  c.Fill(
      [](glm::vec2 p) {
        // The absolute value turns a disc into a ring: 0.035 to either side of radius 0.58.
        return std::abs(Circle(p, {0, 0.02f}, 0.58f)) - 0.035f;
      },
      glm::vec4(0.86f, 0.58f, 0.06f, 1));
  // A five-pointed star stamped in the middle.
  c.Fill(
      [](glm::vec2 p) {
        p -= glm::vec2(0, 0.02f);
        // With x passed first the angle is measured from straight up, which puts one point of the
        // star at the top.
        float a = std::atan2(p.x, p.y), r = glm::length(p);
        float k = 0.5f + 0.5f * std::cos(5.f * a);  // 1 at each of the five points
        // The radius runs from 0.17 between points to 0.42 at a point. Cubing k narrows the
        // points: at k = 0.5 the radius is still just 0.20.
        float edge = 0.17f + 0.25f * k * k * k;
        return r - edge;
      },
      glm::vec4(0.88f, 0.6f, 0.08f, 1));
  c.Fill(
      [](glm::vec2 p) {
        return Circle(p, {-0.32f, 0.38f}, 0.12f);
      },
      glm::vec4(1, 1, 0.9f, 0.7f));  // shine
}

void DrawGem(Canvas& c) {
  const std::array<glm::vec2, 6> outline{glm::vec2{0.f, -0.88f}, {0.86f, 0.18f},  {0.55f, 0.62f},
                                         {-0.55f, 0.62f},        {-0.86f, 0.18f}, {0.f, -0.88f}};
  // Polygon joins the last vertex to the first by itself, so the repeated sixth point is dropped;
  // it would add an edge of zero length, which has no normal.
  const std::array<glm::vec2, 5> gem{outline[0], outline[1], outline[2], outline[3], outline[4]};
  auto shape = [&](glm::vec2 p) { return Polygon(p, gem); };
  c.Shadow(shape);
  c.Fill(shape, glm::vec4(0.62f, 0.12f, 0.78f, 1));
  // Facets: the crown's table, its sides and the pavilion's halves in lighter and darker tones.
  const std::array<glm::vec2, 4> table{
      glm::vec2{-0.3f, 0.18f}, {0.3f, 0.18f}, {0.42f, 0.62f}, {-0.42f, 0.62f}};
  c.Fill([&](glm::vec2 p) { return Polygon(p, table); }, glm::vec4(0.97f, 0.62f, 1.f, 1));
  const std::array<glm::vec2, 3> left{glm::vec2{-0.86f, 0.18f}, {-0.3f, 0.18f}, {0.f, -0.88f}};
  c.Fill([&](glm::vec2 p) { return Polygon(p, left); }, glm::vec4(0.85f, 0.36f, 0.96f, 1));
  const std::array<glm::vec2, 3> middle{glm::vec2{-0.3f, 0.18f}, {0.3f, 0.18f}, {0.f, -0.88f}};
  c.Fill([&](glm::vec2 p) { return Polygon(p, middle); }, glm::vec4(0.74f, 0.22f, 0.9f, 1));
  const std::array<glm::vec2, 4> crownLeft{
      glm::vec2{-0.86f, 0.18f}, {-0.3f, 0.18f}, {-0.42f, 0.62f}, {-0.55f, 0.62f}};
  c.Fill([&](glm::vec2 p) { return Polygon(p, crownLeft); }, glm::vec4(0.92f, 0.5f, 1.f, 1));
  c.Fill([](glm::vec2 p) { return Circle(p, {-0.2f, 0.44f}, 0.08f); }, glm::vec4(1, 1, 1, 0.85f));  // sparkle
}

void DrawChest(Canvas& c, bool gold) {
  const glm::vec4 wood = gold ? glm::vec4(0.95f, 0.66f, 0.12f, 1) : glm::vec4(0.62f, 0.36f, 0.16f, 1);
  const glm::vec4 woodDark = gold ? glm::vec4(0.8f, 0.48f, 0.06f, 1) : glm::vec4(0.46f, 0.25f, 0.1f, 1);
  const glm::vec4 band = gold ? glm::vec4(0.55f, 0.2f, 0.75f, 1) : glm::vec4(0.55f, 0.56f, 0.62f, 1);
  const glm::vec4 lock = gold ? glm::vec4(1.f, 0.95f, 0.7f, 1) : glm::vec4(1.f, 0.8f, 0.2f, 1);
  auto body = [](glm::vec2 p) { return RoundBox(p, {0, -0.32f}, {0.84f, 0.46f}, 0.08f); };
  auto lid = [](glm::vec2 p) {
    // The smaller of two distances joins the shapes. Scaling x by 0.52 stretches the circle to a
    // half-width of 0.44 / 0.52 = 0.85, close to the box's 0.84.
    return std::min(RoundBox(p, {0, 0.3f}, {0.84f, 0.2f}, 0.06f),
                    Circle(glm::vec2(p.x * 0.52f, p.y), {0, 0.32f}, 0.44f));
  };
  c.Shadow([&](glm::vec2 p) { return std::min(body(p), lid(p)); });
  c.Fill(body, wood);
  // The larger of two distances intersects them: the part of the lid below y = 0.12 is cut off,
  // since the stretched circle would otherwise reach down over the body.
  c.Fill([&](glm::vec2 p) { return std::max(lid(p), -p.y + 0.12f); }, woodDark);
  for (float x : {-0.56f, 0.56f}) {
    c.Fill([x](glm::vec2 p) { return RoundBox(p, {x, -0.1f}, {0.08f, 0.68f}, 0.02f); }, band);
  }
  // Covers the seam between lid and body at y = 0.12.
  c.Fill([](glm::vec2 p) { return RoundBox(p, {0, 0.12f}, {0.86f, 0.05f}, 0.02f); }, band);
  c.Fill([](glm::vec2 p) { return RoundBox(p, {0, -0.04f}, {0.16f, 0.2f}, 0.05f); }, lock);
  c.Fill([](glm::vec2 p) { return Circle(p, {0, -0.02f}, 0.05f); }, woodDark);
}

void DrawPause(Canvas& c) {
  for (float x : {-0.3f, 0.3f})
    c.Fill(
        [x](glm::vec2 p) {
          return RoundBox(p, {x, 0}, {0.14f, 0.62f}, 0.08f);
        },
        glm::vec4(0.13f, 0.13f, 0.18f, 1));
}

void DrawSettings(Canvas& c) {
  c.Fill(
      [](glm::vec2 p) {
        float r = glm::length(p), a = std::atan2(p.y, p.x);
        // Eight teeth: the outline swings between the root and the tip radius.
        float teeth = std::clamp(std::cos(a * 8.f) * 2.2f, -1.f, 1.f) * 0.5f + 0.5f;
        // The clamped cosine gives flat tips and roots: the radius is 0.82 at angle 0 and 0.62 at
        // 22.5 degrees.
        float outer = r - (0.62f + 0.2f * teeth);
        return std::max(outer, -(r - 0.26f));  // with the hole
      },
      glm::vec4(0.13f, 0.13f, 0.18f, 1));
}

std::shared_ptr<engine::Texture2D> Make(IconArt art) {
  // The canvas takes 256 KB of stack (128 * 128 pixels of 16 bytes).
  Canvas canvas;
  switch (art) {
    case IconArt::Coin:
      DrawCoin(canvas);
      break;
    case IconArt::Gem:
      DrawGem(canvas);
      break;
    case IconArt::Chest:
      DrawChest(canvas, false);
      break;
    case IconArt::GoldChest:
      DrawChest(canvas, true);
      break;
    case IconArt::Pause:
      DrawPause(canvas);
      break;
    case IconArt::Settings:
      DrawSettings(canvas);
      break;
  }
  auto texture = engine::Texture2D::Create(kSize, kSize, engine::TextureFormat::RGBA32, true);
  texture->SetFilterMode(engine::FilterMode::Trilinear);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      glm::vec4 p = canvas.px[static_cast<std::size_t>(y * kSize + x)];
      texture->SetPixel(x, y, {p.r, p.g, p.b, p.a});
    }
  texture->Apply();
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> IconTexture(IconArt art) {
  // The size must match the number of IconArt values, which index the array directly; a new icon
  // needs a larger array and a case in Make.
  static std::array<std::shared_ptr<engine::Texture2D>, 6> made;
  auto& slot = made[static_cast<std::size_t>(art)];
  if (!slot || slot->IsDestroyed()) slot = Make(art);
  return slot;
}

}  // namespace content::screens
