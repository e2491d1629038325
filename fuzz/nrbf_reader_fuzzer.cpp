// Feeds arbitrary bytes to the key store's MS-NRBF reader. Besides the
// sanitizers' checks: a refused stream always says why, and an accepted one
// writes out as a stream that reads back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "packages/tech/Nrbf.h"

namespace {

using nrbf::MemberType;

// The classes the reader is allowed to build: the sample record of the seed
// corpus and a record without members.
const nrbf::ClassLayout kSlot{"Backspin.SaveSlot",
                              "Backspin",
                              {{"name", MemberType::String},
                               {"level", MemberType::Int32},
                               {"best", MemberType::Single},
                               {"vip", MemberType::Boolean},
                               {"seconds", MemberType::Double},
                               {"tag", MemberType::String}}};
const nrbf::ClassLayout kEmpty{"Backspin.Empty", "Backspin", {}};

const nrbf::ClassLayout* Lookup(std::string_view cls, std::string_view lib) {
  for (const auto* layout : {&kSlot, &kEmpty})
    if (cls == layout->className && lib == layout->libraryName) return layout;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nrbf::DecodeResult result = nrbf::Decode({data, size}, Lookup);
  if (!result.value) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> bytes = nrbf::Encode(*result.value);
  nrbf::DecodeResult again = nrbf::Decode(bytes, Lookup);
  if (!again.value || nrbf::Encode(*again.value) != bytes) std::abort();
  return 0;
}
