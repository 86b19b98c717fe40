// Verifies a CRX3 package and unpacks its archive into a directory.
//
// Every entry name is checked before anything is written: absolute names,
// back-slashes, "." and ".." components and symbolic links are refused, and
// files are created fresh (never through an existing link), so nothing is
// ever written outside the destination. Entries whose data is shorter or
// longer than their recorded size are errors.
#ifndef COMPONENTS_CRX_FILE_CRX_UNPACKER_H_
#define COMPONENTS_CRX_FILE_CRX_UNPACKER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "components/crx_file/crx_verifier.h"

namespace crx_file {

enum class UnpackerError {
  kNone,
  kInvalidFile,    // The package did not verify (see `verifier_result`).
  kUnzipFailed,    // Not a readable zip archive, or an entry reads short.
  kUnsafeEntry,    // An entry would land outside the destination.
  kTooLarge,       // The archive expands beyond the unpack limit.
  kWriteFailed,
};

const char* UnpackerErrorToString(UnpackerError error);

struct UnpackResult {
  UnpackerError error = UnpackerError::kNone;
  VerifierResult verifier_result = VerifierResult::OK_FULL;
  // Base64 DER key and id of the package.
  std::string public_key_base64;
  std::string crx_id;
};

// The most an archive may expand to.
inline constexpr uint64_t kMaxUnpackedSize = 1024ull * 1024 * 1024;

// True when `name` is a relative entry name that stays inside its root.
bool IsSafeEntryName(std::string_view name);

// Checks every entry of the zip archive `zip` without writing anything.
[[nodiscard]] UnpackerError ValidateArchive(std::string_view zip);

// Unzips `zip` into `dest_dir`, which must be an existing directory.
[[nodiscard]] UnpackerError UnzipArchive(std::string_view zip, const base::FilePath& dest_dir);

// Verifies `crx_path` (with `required_key_hashes`) and unzips it into
// `dest_dir`. On failure `dest_dir` may hold part of the archive: callers
// unpack into a fresh staging directory and delete it.
UnpackResult UnpackCrx(const base::FilePath& crx_path,
                       const std::vector<std::vector<uint8_t>>& required_key_hashes,
                       const base::FilePath& dest_dir);

}  // namespace crx_file

#endif  // COMPONENTS_CRX_FILE_CRX_UNPACKER_H_
