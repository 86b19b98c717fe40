// The cosmetic-filters interface against arbitrary messages: what a
// compromised renderer could send the browser.
#include <cstddef>
#include <cstdint>

#include "components/talvex_shields/core/common/cosmetic_filters.mojom.h"
#include "mojo/public/cpp/test_support/interface_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::test::FuzzInterfaceMessage<cosmetic_filters::mojom::CosmeticFiltersResources>(data, size);
  return 0;
}
