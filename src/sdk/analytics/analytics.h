#pragma once
// Offline stand-ins for the two analytics services. Each event is kept in memory for the run and
// appended as one JSON line (service, event, time) to analytics.jsonl in the data directory;
// nothing is sent anywhere. API keys are used to start a service and never written out.
#include <chrono>
#include <string>
#include <vector>

namespace fl::sdk {

struct AnalyticsEvent {
  std::string service;  // EventAnalytics::kService or VisitAnalytics::kService
  std::string name;
  std::string time;  // UTC, ISO 8601
};

// Every event recorded in this run, both services, in order.
const std::vector<AnalyticsEvent>& analytics_events();

// The first service: named events and crash reports, started once with an API key.
class EventAnalytics {
 public:
  static constexpr const char* kService = "event_analytics";
  enum class LogLevel { Error, Warning, Info, Verbose };
  struct StartOptions {
    bool crash_reporting = false;
    bool sdk_logging = false;
    LogLevel log_level = LogLevel::Warning;
    bool messaging = false;
    std::string api_key;  // 20 upper-case letters and digits
  };
  static void start(const StartOptions& options);
  static bool started();
  // Dropped (with a log line) before the service has been started.
  static void log_event(const std::string& name);
  static bool is_valid_api_key(const std::string& key);
};

// The second service: visits, user properties and named events.
class VisitAnalytics {
 public:
  static constexpr const char* kService = "visit_analytics";
  static constexpr const char* kLoginEvent = "login";
  static constexpr const char* kSignUpMethodProperty = "sign_up_method";

  static void set_collection_enabled(bool enabled);
  static void set_user_property(const std::string& name, const std::string& value);
  static std::string user_property(const std::string& name);
  // Time without activity after which the next event opens a new visit.
  static void set_visit_timeout(std::chrono::seconds timeout);
  static std::chrono::seconds visit_timeout();
  // Dropped while collection is disabled.
  static void log_event(const std::string& name);
};

}  // namespace fl::sdk
