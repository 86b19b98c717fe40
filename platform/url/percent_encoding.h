// The percent-encode sets of the URL standard and percent-decoding.
// Internal to platform/url.
#ifndef URL_PERCENT_ENCODING_H_
#define URL_PERCENT_ENCODING_H_

#include <string>
#include <string_view>

namespace url::internal {

enum class EncodeSet {
  kC0Control,
  kFragment,
  kQuery,
  kSpecialQuery,
  kPath,
  kUserinfo,
};

bool ShouldPercentEncode(unsigned char c, EncodeSet set);

// Appends `c`, percent-encoded when it is in `set`.
void AppendPercentEncoded(unsigned char c, EncodeSet set, std::string& out);
void AppendPercentEncoded(std::string_view text, EncodeSet set,
                          std::string& out);

// Replaces every "%XY" with two hex digits by its byte; other "%" stay.
std::string PercentDecode(std::string_view text);

// Replaces ill-formed UTF-8 sequences by U+FFFD so that byte-wise
// percent-encoding yields well-formed escapes.
std::string ReplaceInvalidUTF8(std::string_view text);

}  // namespace url::internal

#endif  // URL_PERCENT_ENCODING_H_
