#pragma once
// The framework keeps per-process state in statics (singleton instances, the boot state, the scene
// manager's tables, the loader's registration lists). A process boots one engine; tests boot many
// in one process, so every such holder registers a reset here and the boot runs them all at its
// earliest start-up hook, before anything registers with them.
namespace vexa_detail {

using StaticReset = void (*)();

// Adds `reset` once (registering the same function again does nothing).
void RegisterStaticReset(StaticReset reset);
void ResetAllStatics();

}  // namespace vexa_detail
