#pragma once
// The persistent data folder in the browser: /data, an IDBFS file system that the page fills from
// the browser's storage (IndexedDB) before the game starts (web/storage.js). Files written there
// live in memory until they are synced back: SQLite's files are watched through a thin file system
// layer (every write, truncation or deletion marks the folder changed), and the host calls
// SyncStorageIfChanged at the end of each frame, so every committed write of a frame is on its way
// to the browser's storage before the next frame begins.
namespace engine::web {

inline constexpr const char* kDataFolder = "/data";

// Puts the watching layer under SQLite (as its default) before any database opens. Safe twice.
void InstallStorageWatch();
// True when a write (or MarkStorageChanged) came since the last sync.
bool StorageChanged();
void MarkStorageChanged();
// Starts writing /data to the browser's storage when something changed; returns whether it did.
bool SyncStorageIfChanged();
// Starts writing /data now (the page is being hidden or closed).
void SyncStorage();

}  // namespace engine::web
