/*
 * Starts event analytics on the component's first frame and forwards named events to it. The
 * static instance is set in that same frame, so other code cannot reach this component through it
 * earlier.
 */
#include "game/services/analytics_manager.h"

#include "engine/host/host.h"
#include "sdk/analytics/analytics.h"

fw::ClassInstance<AnalyticsManager> AnalyticsManager::instance;

FL_REGISTER_COMPONENT(AnalyticsManager)

void AnalyticsManager::describe(fl::TypeBuilder<AnalyticsManager>& t) { t.op("LogEvent", &AnalyticsManager::LogEvent); }

void AnalyticsManager::on_first_frame() {
  instance.set(*this);
  fl::sdk::EventAnalytics::StartOptions options;
  options.crash_reporting = true;
  options.sdk_logging = true;
  options.log_level = fl::sdk::EventAnalytics::LogLevel::Verbose;
  options.messaging = true;
  options.api_key = host().settings().analytics_api_key;
  // The options are passed here, so they have to be filled in first.
  fl::sdk::EventAnalytics::start(options);
}

void AnalyticsManager::LogEvent(const std::string& evnt) { fl::sdk::EventAnalytics::log_event(evnt); }
