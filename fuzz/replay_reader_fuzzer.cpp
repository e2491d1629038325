// Feeds arbitrary bytes to the replay reader. Besides the sanitizers' checks:
// a refused file always says why, and an accepted one writes out as text that
// reads back and writes out the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto rec = Recording::Parse(text, error);
  if (!rec) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string once = rec->Serialize();
  std::string again;
  auto back = Recording::Parse(once, again);
  if (!back || back->Serialize() != once) std::abort();
  return 0;
}
