#pragma once
// An error no hook may swallow: going on would be worse than stopping (a store that can no
// longer be written, say). The frame loop logs and skips other failures; these stop the run.
#include <stdexcept>

namespace fl {

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace fl
