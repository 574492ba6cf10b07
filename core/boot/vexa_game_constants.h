#pragma once
// Menu paths of the framework's editor tooling; nothing at run time reads them.
struct VexaGameConstants {
  static constexpr const char* VexaMenuPath = "Vexa/";
  static constexpr const char* EVENT_LISTENER_SUBMENU = "Vexa/Event Listeners/";
};
