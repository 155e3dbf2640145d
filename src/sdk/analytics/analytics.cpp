/*
 * Records named events for two services in one shared state. Each service has its own gate: the
 * first drops events until started, the second while collection is off. Events that pass go to
 * record, which stamps the time, appends a JSON line when an application with a data folder
 * exists, and adds the event to the list in memory.
 */
#include "sdk/analytics/analytics.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/core/rotating_file.h"

namespace fl::sdk {

namespace {

struct AnalyticsState {
  std::vector<AnalyticsEvent> events;
  bool event_service_started = false;
  bool visit_collection = true;
  std::map<std::string, std::string> user_properties;
  std::chrono::seconds visit_timeout{30 * 60};
  std::unique_ptr<RotatingFile> file;  // analytics.jsonl of the data folder, once an event came
};

// analytics.jsonl and the three before it stay small however long the game is played.
constexpr std::uintmax_t kFileBytes = 256 * 1024;
constexpr int kKeptFiles = 3;

AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

std::string utc_now_text() {
  // Cutting the time to milliseconds makes the seconds print with three decimals, as in 07.042.
  auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

void record(const char* service, const std::string& name) {
  AnalyticsEvent event{service, name, utc_now_text()};
  if (Application::exists()) {
    const auto& dir = Application::current().host().data_dir();
    if (!dir.empty()) {
      auto& file = state().file;
      // The file object is made at the first event and replaced when the data folder changes, so
      // later lines follow the current folder.
      if (!file || file->path() != dir / "analytics.jsonl")
        file = std::make_unique<RotatingFile>(dir / "analytics.jsonl", kFileBytes, kKeptFiles);
      // dump() without an indent escapes line breaks inside names, so each event stays on one
      // line.
      const std::string line =
          nlohmann::json{{"service", event.service}, {"event", event.name}, {"time", event.time}}.dump();
      if (!file->append(line)) log().error("analytics: could not append to analytics.jsonl");
    }
  }
  // The move comes last because the JSON line above still reads the event's fields. A failed
  // append does not keep the event out of memory.
  state().events.push_back(std::move(event));
}

}  // namespace

// Assigning a fresh state also clears the started flag, so the first service must be started again
// before it records.
FL_CLASS_RESET(AnalyticsStandIns) { state() = AnalyticsState{}; }

const std::vector<AnalyticsEvent>& analytics_events() { return state().events; }

bool EventAnalytics::is_valid_api_key(const std::string& key) {
  // The unsigned char parameter matters: isupper and isdigit are undefined for negative values,
  // which a plain char can hold.
  return key.size() == 20 &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isupper(c) || std::isdigit(c); });
}

void EventAnalytics::start(const StartOptions& options) {
  // The key itself never reaches the log.
  if (options.api_key.empty())
    log().write("event analytics: no API key set; events are kept on this machine");
  else if (!is_valid_api_key(options.api_key))
    log().write("event analytics: the API key is not 20 upper-case letters and digits; events are kept on this machine");
  // Reached whatever the key check found; the key only decides which log line is written.
  state().event_service_started = true;
}

bool EventAnalytics::started() { return state().event_service_started; }

void EventAnalytics::log_event(const std::string& name) {
  if (!started()) {
    log().write("event analytics: not started, event dropped: " + name);
    return;
  }
  record(kService, name);
}

void VisitAnalytics::set_collection_enabled(bool enabled) { state().visit_collection = enabled; }

void VisitAnalytics::set_user_property(const std::string& name, const std::string& value) {
  state().user_properties[name] = value;
}

std::string VisitAnalytics::user_property(const std::string& name) {
  // Looking up with find, not [], keeps a read from adding an entry for an unknown name.
  auto it = state().user_properties.find(name);
  return it == state().user_properties.end() ? "" : it->second;
}

void VisitAnalytics::set_visit_timeout(std::chrono::seconds timeout) { state().visit_timeout = timeout; }

std::chrono::seconds VisitAnalytics::visit_timeout() { return state().visit_timeout; }

void VisitAnalytics::log_event(const std::string& name) {
  if (state().visit_collection) record(kService, name);
}

}  // namespace fl::sdk
