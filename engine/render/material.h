#pragma once
// A material: named colour and float properties and an optional texture, read by the lit shader.
// The game sets "_BaseColor" (alpha included); "_Color" reads the same value, as older content
// expects. A base colour with alpha below 1 draws the material as transparent (sorted, blended).
//
//   auto m = std::make_shared<Material>("Sand");
//   m->SetColor("_BaseColor", {0.9f, 0.8f, 0.6f, 1.f});
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/texture2d.h"
#include "engine/resources/asset.h"

namespace engine {

// The lit shader's procedural patterns, by the value of the "_Pattern" float.
enum class SurfacePattern {
  None = 0,
  Tiles = 1,    // staggered slabs with grout on the top faces (a paved track)
  Stones = 2,   // courses of stone blocks round every face (pillars, walls)
  Ripples = 3,  // soft waves across the way (sand)
  Stripes = 4,  // blocks of the base and the second colour along the length (kerbs)
  Ground = 5,   // large light and dark patches and a speckle, in world units (open ground)
};

class Material;

// What a material makes of a surface: materials with equal looks draw the same pixels (what the
// batches compare, what the device sets for a draw).
struct MaterialLook {
  Color base, emission;
  const Texture2D* texture = nullptr;
  bool unlit = false;
  bool transparent = false;
  // The surface pattern (kind, units per tile, strength, second colour: the base colour unless
  // set) and the rim light. Emission is zero when unset.
  float pattern = 0.f, patternScale = 1.f, patternStrength = 1.f, rim = 0.f;
  Color patternColor;
  // The material's look (kept by the material, see Material::Look); a null material's is white.
  static const MaterialLook& Of(const Material* m);
  bool operator==(const MaterialLook& o) const;
  bool operator<(const MaterialLook& o) const;
};

class Material : public Asset {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kEmission = "_EmissionColor";  // added after lighting, alpha unused
  // A procedural surface pattern the lit shader draws over the base colour (see SurfacePattern),
  // its size in units (one tile, stone, ripple or stripe), its strength (0 flat .. 1 full) and,
  // for kerb stripes, the second colour.
  static constexpr std::string_view kPattern = "_Pattern";
  static constexpr std::string_view kPatternScale = "_PatternScale";
  static constexpr std::string_view kPatternStrength = "_PatternStrength";
  static constexpr std::string_view kPatternColor = "_PatternColor";
  // The rim light's strength on this material (0 none, about 0.5 on characters).
  static constexpr std::string_view kRimLight = "_RimLight";

  explicit Material(std::string name = "Material");
  // A copy with the same properties, named "<name> (Instance)": what a renderer's own material is.
  std::shared_ptr<Material> Clone() const;

  bool HasColor(std::string_view name) const;
  // Opaque black when the material has no such property.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  float GetFloat(std::string_view name, float fallback = 0.f) const;
  void SetFloat(std::string_view name, float value);
  void SetPattern(SurfacePattern pattern, float unitsPerTile, float strength = 1.f) {
    SetFloat(kPattern, static_cast<float>(pattern));
    SetFloat(kPatternScale, unitsPerTile);
    SetFloat(kPatternStrength, strength);
  }

  // Shorthands for the base colour.
  Color BaseColor() const { return GetColor(kBaseColor); }
  void SetBaseColor(const Color& color) { SetColor(kBaseColor, color); }

  // Multiplied with the base colour; null samples as white.
  const std::shared_ptr<Texture2D>& MainTexture() const { return texture_; }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    ++version_;
  }

  // Drawn after the opaque objects, far to near, blended: set by an alpha below 1 or forced.
  bool IsTransparent() const { return forceTransparent_ || BaseColor().a < 1.f; }
  void SetTransparent(bool transparent) {
    forceTransparent_ = transparent;
    ++version_;
  }
  // Unlit materials show their base colour as is (UI-like signs, effects). A plain field: what
  // keeps copies of a look (the batches) compares it itself, as Version() does not see it.
  bool unlit = false;

  // Changes with every Set call (colours, floats, texture, transparency), so a user of the look
  // (a batch) works it out again only when this number moved.
  std::uint64_t Version() const { return version_; }
  // The properties the lit shader reads, looked up by name once per change, not once per draw.
  const MaterialLook& Look() const;

 private:
  static std::string_view Canonical(std::string_view name) { return name == "_Color" ? kBaseColor : name; }
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::shared_ptr<Texture2D> texture_;
  bool forceTransparent_ = false;
  std::uint64_t version_ = 1;
  mutable MaterialLook look_;
  mutable std::uint64_t lookVersion_ = 0;  // the version look_ was worked out for
};

}  // namespace engine
