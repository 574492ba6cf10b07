#include "engine/core/object.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;  // main thread only, like every engine object
}

Object::Object(std::string name) : id_(g_nextId++), name_(std::move(name)) {}

}  // namespace engine
