// Test packages made by outside tools (openssl, protoc, Python's zipfile)
// through make_crx.py, so that the reader is checked against packages our
// own code did not write.
#ifndef COMPONENTS_CRX_FILE_TEST_CRX_TEST_UTIL_H_
#define COMPONENTS_CRX_FILE_TEST_CRX_TEST_UTIL_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace crx_file::test {

// Whether openssl, protoc and python3 can be run; tests skip without them.
bool HaveCrxTools();

// Runs `command` through the shell; its standard output, or nothing when it
// fails.
std::optional<std::string> RunCommand(const std::string& command);

// A new 2048-bit RSA key in PEM at `path`.
[[nodiscard]] bool GenerateRsaKey(const base::FilePath& path);

// The DER public key of `pem`, as the openssl command line gives it.
std::optional<std::string> PublicKeyDer(const base::FilePath& pem);

// The 32-letter id computed from the openssl command line's SHA-256 of the
// DER key (hex digits mapped to letters).
std::optional<std::string> IdFromOpenssl(const base::FilePath& pem);

struct CrxSpec {
  std::vector<base::FilePath> keys;  // The first names the package.
  std::optional<base::FilePath> dir;  // Zipped whole.
  std::vector<std::string> entries;   // "NAME=TEXT" entries.
  bool corrupt_signature = false;
};

[[nodiscard]] bool MakeCrx(const CrxSpec& spec, const base::FilePath& out);

}  // namespace crx_file::test

#endif  // COMPONENTS_CRX_FILE_TEST_CRX_TEST_UTIL_H_
