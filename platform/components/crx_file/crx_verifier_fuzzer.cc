// Feeds arbitrary bytes to the package verifier and the archive checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/crx_file/crx_unpacker.h"
#include "components/crx_file/crx_verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  crx_file::VerifiedCrx verified;
  (void)crx_file::Verify(input, {}, &verified);
  (void)crx_file::ValidateArchive(input);
  crx_file::IsSafeEntryName(input);
  return 0;
}
