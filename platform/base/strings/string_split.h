// Splitting text at separator characters or substrings.
#ifndef BASE_STRINGS_STRING_SPLIT_H_
#define BASE_STRINGS_STRING_SPLIT_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

enum WhitespaceHandling {
  KEEP_WHITESPACE,
  TRIM_WHITESPACE,  // ASCII white space is trimmed from each piece.
};

enum SplitResult {
  SPLIT_WANT_ALL,       // Empty pieces are kept ("a,,b" -> "a", "", "b").
  SPLIT_WANT_NONEMPTY,  // Empty pieces (after trimming) are dropped.
};

// Splits at any of the characters in |separators|. An empty input gives an
// empty vector.
std::vector<std::string> SplitString(std::string_view input,
                                     std::string_view separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type);
std::vector<std::u16string> SplitString(std::u16string_view input,
                                        std::u16string_view separators,
                                        WhitespaceHandling whitespace,
                                        SplitResult result_type);
// The same, as views into |input|.
std::vector<std::string_view> SplitStringPiece(std::string_view input,
                                               std::string_view separators,
                                               WhitespaceHandling whitespace,
                                               SplitResult result_type);

// Splits at each occurrence of |delimiter| (a whole substring).
std::vector<std::string> SplitStringUsingSubstr(std::string_view input,
                                                std::string_view delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type);
std::vector<std::string_view> SplitStringPieceUsingSubstr(
    std::string_view input, std::string_view delimiter,
    WhitespaceHandling whitespace, SplitResult result_type);

using StringPairs = std::vector<std::pair<std::string, std::string>>;

// Splits "k1:v1,k2:v2" into pairs. Returns false when a pair has no key
// delimiter or an empty key (that pair is added with what was found).
bool SplitStringIntoKeyValuePairs(std::string_view input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs);

}  // namespace base

#endif  // BASE_STRINGS_STRING_SPLIT_H_
