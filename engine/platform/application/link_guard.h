#pragma once
// The game writes only real files in its data folder, never through a symbolic link (one planted
// there would make it write over whatever the link names, outside the folder). Before a file there
// is opened for writing, a link standing at its name is moved aside, with one error line, so a
// fresh file can be made in its place; the link itself is kept, not what it points at.
#include <filesystem>
#include <string_view>

namespace engine {

// Nothing to do and true when `file` is not a symbolic link. A link is renamed to
// "<file>.link-<UTC time>" ("-2", "-3", ... when taken) with one error line starting with `owner`
// ("save store", "analytics"); false, with an error line, when it cannot be moved.
bool MoveLinkAside(const std::filesystem::path& file, std::string_view owner);

}  // namespace engine
