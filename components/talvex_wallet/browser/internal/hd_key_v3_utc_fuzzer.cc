// Imports arbitrary text as a version-3 key file with a fixed password. The
// import bounds every cost the file names, so no input may run long or
// allocate much; accepted keys must hold 32 bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  auto key = talvex_wallet::HDKey::GenerateFromV3UTC("password", json);
  if (key.has_value()) CHECK_EQ((*key)->GetPrivateKeyBytes().size(), 32u);
  return 0;
}
