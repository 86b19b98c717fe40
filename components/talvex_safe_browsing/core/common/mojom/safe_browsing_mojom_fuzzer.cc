// The safe-browsing interfaces against arbitrary messages: what a
// compromised renderer could send the browser's receivers.
#include <cstddef>
#include <cstdint>

#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "mojo/public/cpp/test_support/interface_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mojo::test::FuzzInterfaceMessage<talvex_safe_browsing::mojom::SafeBrowsing>(data, size);
  mojo::test::FuzzInterfaceMessage<talvex_safe_browsing::mojom::SafeBrowsingUrlChecker>(data,
                                                                                       size);
  mojo::test::FuzzInterfaceMessage<talvex_safe_browsing::mojom::ExtensionWebRequestReporter>(
      data, size);
  return 0;
}
