// ipfs.mojom.IpfsService against arbitrary messages.
#include <cstddef>
#include <cstdint>

#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "mojo/public/cpp/test_support/interface_fuzzing.h"

// Passes the raw input on as one interface message; the result is 0 whatever it held.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::test::FuzzInterfaceMessage<ipfs::mojom::IpfsService>(data, size);
  return 0;
}
