// Decodes arbitrary bytes as compressed G1 and G2 points; whatever decodes
// must be a point of its group and encode back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "components/talvex_wallet/engine/bls/point_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talvex_wallet::bls;
  const std::span<const uint8_t> bytes(data, size);
  if (auto p = DecompressG1(bytes)) {
    if (!p->IsOnCurve()) __builtin_trap();
    const auto again = CompressG1(*p);
    if (!std::equal(again.begin(), again.end(), bytes.begin())) __builtin_trap();
  }
  if (auto p = DecompressG2(bytes)) {
    if (!p->IsOnCurve()) __builtin_trap();
    const auto again = CompressG2(*p);
    if (!std::equal(again.begin(), again.end(), bytes.begin())) __builtin_trap();
  }
  return 0;
}
