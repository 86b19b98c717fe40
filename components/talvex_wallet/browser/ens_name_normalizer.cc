#include "components/talvex_wallet/browser/ens_name_normalizer.h"

#include <cctype>
#include <memory>

#include <unicode/uidna.h>

namespace talvex_wallet {
namespace {

struct UidnaDeleter {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Errors that do not make a name unusable for ENS: hyphen rules of DNS
// host names (ENS labels may start or end with a hyphen) and the length
// limits of DNS.
constexpr uint32_t kToleratedErrors = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN |
                                      UIDNA_ERROR_HYPHEN_3_4 | UIDNA_ERROR_LABEL_TOO_LONG |
                                      UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

}  // namespace

std::optional<std::string> NormalizeEnsName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // Non-transitional processing (ß and ς stay themselves), no STD3 rules so
  // that '_' is allowed.
  std::unique_ptr<UIDNA, UidnaDeleter> idna(
      uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_UNICODE | UIDNA_CHECK_BIDI, &status));
  if (U_FAILURE(status)) return std::nullopt;
  std::string out(name.size() * 3 + 16, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  int32_t length = uidna_nameToUnicodeUTF8(idna.get(), name.data(),
                                           static_cast<int32_t>(name.size()), out.data(),
                                           static_cast<int32_t>(out.size()), &info, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.resize(length);
    info = UIDNA_INFO_INITIALIZER;
    length = uidna_nameToUnicodeUTF8(idna.get(), name.data(), static_cast<int32_t>(name.size()),
                                     out.data(), static_cast<int32_t>(out.size()), &info,
                                     &status);
  }
  if (U_FAILURE(status) || (info.errors & ~kToleratedErrors) != 0) return std::nullopt;
  out.resize(length);
  // Without the host-name rules UTS-46 lets through ASCII punctuation and
  // spaces; ENS names allow only these.
  for (char c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && !(std::isalnum(u) || c == '-' || c == '_' || c == '$' || c == '.')) {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace talvex_wallet
