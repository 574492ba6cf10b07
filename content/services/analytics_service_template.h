#pragma once
// The template of the analytics service object, named by the settings asset's
// "analyticsServiceTemplate": one object with the engine's analytics service component, copied
// into the scene by the analytics provider at start-up.

namespace content {

inline constexpr const char* kAnalyticsServiceTemplate = "AnalyticsService";

void RegisterAnalyticsServiceTemplate();

}  // namespace content
