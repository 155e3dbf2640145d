#pragma once
// Starts the first analytics service and logs named events to it (the promotion tile's taps).
// The API key is a setting of the build (HostSettings::analytics_api_key), never in a scene.
#include <string>

#include "engine/core/component_type.h"
#include "framework/class_instance.h"

class AnalyticsManager : public fl::Component {
 public:
  static fw::ClassInstance<AnalyticsManager> instance;

  void LogEvent(const std::string& evnt);

  static void describe(fl::TypeBuilder<AnalyticsManager>& t);

 protected:
  void on_first_frame() override;
};
