// Script files: parse, and run what parses against the headless game. Scripts that ask for long
// runs (real sleeps, long waits, a whole autopilot fight) are skipped so each input stays quick.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "engine/app/application.h"

namespace {

// The longest stretch, in its own unit, a fuzzed step may ask for.
bool quick(const fl::ScriptStep& step) {
  const std::string& name = step.command->name;
  if (name == "sleep") return false;
  float amount = 0;
  const std::string* arg = nullptr;
  if (name == "wait" || name == "autopilot" || name == "frames") arg = step.args.empty() ? nullptr : &step.args[0];
  if (name == "hold") arg = step.args.size() > 1 ? &step.args[1] : nullptr;
  if (name == "autopilot" && !arg) return false;  // plays until the fight is over
  if (!arg) return true;
  if (!fl::parse_float(*arg, amount)) return true;
  return name == "frames" ? amount <= 600 : amount <= 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostream nowhere(nullptr);
  std::vector<fl::ScriptStep> steps;
  if (!fl::parse_script(in, "fuzzed.script", steps, nowhere)) return 0;
  for (const auto& step : steps)
    if (!quick(step)) return 0;
  fl::Application app;
  fl::run_steps(app, steps, "fuzzed.script", nowhere);
  return 0;
}
