#include "components/url_formatter/url_formatter.h"

#include <unicode/uidna.h>
#include <unicode/uloc.h>
#include <unicode/uspoof.h>

#include <optional>
#include <string>
#include <vector>

namespace url_formatter {
namespace {

// Labels longer than this are not decoded (DNS allows 63 bytes).
constexpr size_t kMaxLabelLength = 255;

const UIDNA* Idna() {
  // Immutable once made: usable from any thread.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* created =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? created : nullptr;
  }();
  return idna;
}

const USpoofChecker* SpoofChecker() {
  // Configured once; its checks are then safe from any thread.
  static const USpoofChecker* const checker = []() -> USpoofChecker* {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* created = uspoof_open(&status);
    if (U_FAILURE(status)) {
      return nullptr;
    }
    // One script (or Latin with the Han, kana and Hangul customary beside
    // it), no invisible code points, no digits of mixed systems, and only
    // characters recommended for identifiers.
    uspoof_setChecks(created,
                     USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS |
                         USPOOF_CHAR_LIMIT,
                     &status);
    uspoof_setRestrictionLevel(created, USPOOF_HIGHLY_RESTRICTIVE);
    uspoof_setAllowedUnicodeSet(created, uspoof_getRecommendedUnicodeSet(&status), &status);
    if (U_FAILURE(status)) {
      uspoof_close(created);
      return nullptr;
    }
    return created;
  }();
  return checker;
}

bool IsPunycodeLabel(std::string_view label) {
  return label.size() > 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> DecodeLabel(std::string_view label) {
  const UIDNA* idna = Idna();
  if (!idna || label.size() > kMaxLabelLength) {
    return std::nullopt;
  }
  std::string out(label.size() * 4 + 16, '\0');
  UErrorCode status = U_ZERO_ERROR;
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length =
      uidna_labelToUnicodeUTF8(idna, label.data(), static_cast<int32_t>(label.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
  if (U_FAILURE(status) || info.errors != 0 || length < 0) {
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(length));
  return out;
}

// Whether `label` (UTF-8, decoded) can be shown without passing for
// another name.
bool IsSafeToShow(const std::string& label) {
  const USpoofChecker* checker = SpoofChecker();
  if (!checker) {
    return false;
  }
  UErrorCode status = U_ZERO_ERROR;
  const int32_t failed =
      uspoof_checkUTF8(checker, label.data(), static_cast<int32_t>(label.size()), nullptr, &status);
  if (U_FAILURE(status) || failed != 0) {
    return false;
  }
  // A label all of whose letters have Latin look-alikes ("аррӏе" in
  // Cyrillic, "ɑpple") reads as the ASCII name it imitates.
  std::string skeleton(label.size() * 4 + 16, '\0');
  status = U_ZERO_ERROR;
  const int32_t length = uspoof_getSkeletonUTF8(checker, 0, label.data(),
                                                static_cast<int32_t>(label.size()),
                                                skeleton.data(),
                                                static_cast<int32_t>(skeleton.size()), &status);
  if (U_FAILURE(status) || length < 0) {
    return false;
  }
  skeleton.resize(static_cast<size_t>(length));
  return !IsAscii(skeleton);
}

}  // namespace

std::string IDNToUnicode(std::string_view host) {
  std::string shown;
  bool changed = false;
  size_t start = 0;
  while (start <= host.size()) {
    size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) {
      dot = host.size();
    }
    const std::string_view label = host.substr(start, dot - start);
    if (IsPunycodeLabel(label)) {
      std::optional<std::string> decoded = DecodeLabel(label);
      // One label that could mislead keeps the whole host in ASCII.
      if (!decoded || !IsSafeToShow(*decoded)) {
        return std::string(host);
      }
      shown += *decoded;
      changed = true;
    } else {
      shown += label;
    }
    if (dot < host.size()) {
      shown += '.';
    }
    start = dot + 1;
  }
  return changed ? shown : std::string(host);
}

bool IsRightToLeftLocale(std::string_view locale) {
  if (locale.empty() || locale.size() > 64) {
    return false;
  }
  return uloc_isRightToLeft(std::string(locale).c_str());
}

std::string WrapWithLeftToRightEmbedding(std::string_view text) {
  return "\xE2\x80\xAA" + std::string(text) + "\xE2\x80\xAC";
}

}  // namespace url_formatter
