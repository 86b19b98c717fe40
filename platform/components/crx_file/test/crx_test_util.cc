/*
 * Builds shell command lines for openssl and make_crx.py and runs them all but the tool probe
 * through RunCommand, whose empty result marks failure. Paths and entries pass through Quote
 * before they join a command, so spaces or shell characters in them stay part of one argument.
 */
#include "components/crx_file/test/crx_test_util.h"

#include <cstdio>
#include <cstdlib>

#include "base/strings/string_util.h"
#include "base/test/run_command.h"
#include "base/test/test_data_util.h"

namespace crx_file::test {
namespace {

std::string Quote(const std::string& text) {
  return base::test::ShellQuote(text);
}

}  // namespace

bool HaveCrxTools() {
  // A function-local static: the three tools are probed on the first call and the answer is kept
  // for the rest of the process.
  static const bool have =
      std::system("openssl version >/dev/null 2>&1 && protoc --version >/dev/null 2>&1 && "
                  "python3 -c 'import zipfile' >/dev/null 2>&1") == 0;
  return have;
}

std::optional<std::string> RunCommand(const std::string& command) {
  return base::test::RunShellCommand(command);
}

bool GenerateRsaKey(const base::FilePath& path) {
  return RunCommand("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " +
                    Quote(path.value()) + " 2>/dev/null")
      .has_value();
}

std::optional<std::string> PublicKeyDer(const base::FilePath& pem) {
  return RunCommand("openssl pkey -in " + Quote(pem.value()) +
                    " -pubout -outform DER 2>/dev/null");
}

std::optional<std::string> IdFromOpenssl(const base::FilePath& pem) {
  std::optional<std::string> hex =
      RunCommand("openssl pkey -in " + Quote(pem.value()) +
                 " -pubout -outform DER 2>/dev/null | openssl dgst -sha256 -r");
  // With -r the digest comes first on the line, so the first 32 hex digits are the first 16 bytes
  // of the SHA-256.
  if (!hex || hex->size() < 32) {
    return std::nullopt;
  }
  std::string id;
  for (char c : hex->substr(0, 32)) {
    const int nibble = base::HexDigitToInt(c);
    // Hex "3f" becomes "dp", the same mapping the id code applies to half bytes.
    id.push_back(static_cast<char>('a' + nibble));
  }
  return id;
}

bool MakeCrx(const CrxSpec& spec, const base::FilePath& out) {
  std::string command =
      "python3 " + Quote(base::test::SourceRoot() +
                         "/platform/components/crx_file/test/make_crx.py") +
      " --out " + Quote(out.value());
  // The order of spec.keys is kept, because position decides which key names the package.
  for (const auto& key : spec.keys) {
    command += " --key " + Quote(key.value());
  }
  if (spec.dir) {
    command += " --dir " + Quote(spec.dir->value());
  }
  for (const auto& entry : spec.entries) {
    command += " --entry " + Quote(entry);
  }
  if (spec.corrupt_signature) {
    command += " --corrupt-signature";
  }
  return RunCommand(command + " 2>&1").has_value();
}

}  // namespace crx_file::test
