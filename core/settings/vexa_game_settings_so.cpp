/*
 * Turns a JSON data asset into a typed settings object. `FromData` builds the object with its
 * defaults and hands each field to a `FieldReader`, where the field's C++ type picks the `Read`
 * overload. An overload assigns only after the JSON value has passed its check, so one bad field
 * does not stop the ones after it.
 */
#include "core/settings/vexa_game_settings_so.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {

class FieldReader {
 public:
  explicit FieldReader(const engine::DataAsset& data) : data_(data) {}

  void Read(const char* field, std::string& out) const {
    if (const auto* v = Find(field)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        Bad(field, "a text");
    }
  }
  // Nothing is converted: 1 or "true" in the file is reported and the default stays.
  void Read(const char* field, bool& out) const {
    if (const auto* v = Find(field)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        Bad(field, "true or false");
    }
  }
  // A string that does not parse and an array of the wrong shape both end at `Bad`; [1, 0.5, 0]
  // has three items, so it is reported.
  void Read(const char* field, engine::Color& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (v->is_string()) {
      if (auto parsed = engine::ParseHtmlColor(v->get<std::string>())) {
        out = *parsed;
        return;
      }
    } else if (v->is_array() && v->size() == 4 &&
               std::all_of(v->begin(), v->end(), [](auto& c) { return c.is_number(); })) {
      out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
      return;
    }
    Bad(field, "a colour (\"#RRGGBB\", \"#RRGGBBAA\", a colour name or [r, g, b, a])");
  }
  void Read(const char* field, std::shared_ptr<engine::Template>& out) const {
    const auto* v = Find(field);
    // An explicit null means no change here and is silent, while the other overloads report it as
    // a wrong type.
    if (v == nullptr || v->is_null()) return;
    if (!v->is_string()) return Bad(field, "a template name");
    auto found = engine::Resources::FindTemplate(v->get<std::string>());
    if (!found) {
      engine::Log::Errorf("{}: field '{}': no template named '{}'", data_.Path(), field,
                          v->get<std::string>());
      return;
    }
    out = std::move(found);
  }

 private:
  // The pointer leads into the asset's own JSON. An absent key gives null without a message, so a
  // misspelled key goes unreported.
  const nlohmann::json* Find(const char* field) const {
    const auto& json = data_.Data();
    if (!json.is_object()) return nullptr;
    auto it = json.find(field);
    return it == json.end() ? nullptr : &*it;
  }
  void Bad(const char* field, const char* expected) const {
    engine::Log::Errorf("{}: field '{}' must be {}; the default is kept", data_.Path(), field, expected);
  }
  // Held by reference, so the asset must outlive the reader.
  const engine::DataAsset& data_;
};

}  // namespace

std::shared_ptr<VexaGameSettingsSo> VexaGameSettingsSo::FromData(const engine::DataAsset& data) {
  auto so = std::make_shared<VexaGameSettingsSo>(data.Name());
  // No early return is needed: `Find` gives null for a root that is not an object, so the reads
  // below change nothing and the defaults are returned.
  if (!data.Data().is_object()) engine::Log::Errorf("{}: the settings must be a JSON object", data.Path());
  FieldReader r(data);
  r.Read("sceneAfterSplashName", so->sceneAfterSplashName);
  r.Read("splashScreenColor", so->splashScreenColor);
  r.Read("defaultSoundOn", so->defaultSoundOn);
  r.Read("defaultMusicOn", so->defaultMusicOn);
  r.Read("defaultVibroOn", so->defaultVibroOn);
  r.Read("debugConsoleInRelease", so->debugConsoleInRelease);
  r.Read("debugConsoleInDebug", so->debugConsoleInDebug);
  r.Read("debugConsolePrefab", so->debugConsolePrefab);
  r.Read("fpsConsoleInRelease", so->fpsConsoleInRelease);
  r.Read("fpsConsoleInDebug", so->fpsConsoleInDebug);
  r.Read("fpsConsolePrefab", so->fpsConsolePrefab);
  r.Read("analyticsServiceEnabled", so->analyticsServiceEnabled);
  r.Read("analyticsServiceInEditorEnabled", so->analyticsServiceInEditorEnabled);
  r.Read("analyticsServiceTemplate", so->analyticsServiceTemplate);
  return so;
}
