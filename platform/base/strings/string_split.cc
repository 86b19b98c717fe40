/*
 * Cuts text into pieces at separator characters or at a whole delimiter string. The public
 * functions are thin wrappers that choose the element type of two templates, so the same loop
 * yields either owned strings or views into the input. Each piece is located, trimmed if asked,
 * and only then tested for emptiness. The key/value splitter builds on the view form and copies
 * its results into strings.
 */
#include "base/strings/string_split.h"

#include "base/strings/string_util.h"

namespace base {
namespace {

template <typename View>
View TrimPiece(View piece, WhitespaceHandling whitespace) {
  return whitespace == TRIM_WHITESPACE ? TrimWhitespaceASCII(piece, TRIM_ALL)
                                       : piece;
}

// An Out of std::string copies each piece, while std::string_view keeps pointing into the input,
// whose characters must then outlive the result.
template <typename Out, typename View>
std::vector<Out> SplitAtChars(View input, View separators,
                              WhitespaceHandling whitespace,
                              SplitResult result_type) {
  std::vector<Out> result;
  // Without this return, SPLIT_WANT_ALL would yield one empty piece for an empty input.
  if (input.empty()) return result;
  size_t start = 0;
  while (start != View::npos) {
    // A lone separator takes the simpler single-character search with the same result. With no
    // separators nothing is found, and the whole input is one piece.
    size_t end = separators.size() == 1 ? input.find(separators[0], start)
                                        : input.find_first_of(separators, start);
    View piece = end == View::npos ? input.substr(start)
                                   : input.substr(start, end - start);
    // When the text ends in a separator, start becomes input.size(). That is still a valid substr
    // position and gives a final empty piece, so "," splits into "" and "".
    start = end == View::npos ? View::npos : end + 1;
    piece = TrimPiece(piece, whitespace);
    if (result_type == SPLIT_WANT_ALL || !piece.empty()) {
      result.emplace_back(piece);
    }
  }
  return result;
}

// Has no early return for empty input, so SPLIT_WANT_ALL gives one empty piece here.
template <typename Out>
std::vector<Out> SplitAtSubstr(std::string_view input,
                               std::string_view delimiter,
                               WhitespaceHandling whitespace,
                               SplitResult result_type) {
  std::vector<Out> result;
  size_t start = 0;
  while (true) {
    // An empty delimiter would match at start without moving it forward, and the loop would not
    // end. Treating it as not found makes the whole input one piece.
    size_t end = delimiter.empty() ? std::string_view::npos
                                   : input.find(delimiter, start);
    std::string_view piece = end == std::string_view::npos
                                 ? input.substr(start)
                                 : input.substr(start, end - start);
    piece = TrimPiece(piece, whitespace);
    if (result_type == SPLIT_WANT_ALL || !piece.empty()) {
      result.emplace_back(piece);
    }
    if (end == std::string_view::npos) break;
    // Skipping the whole delimiter keeps matches from overlapping: "a--b----c" split at "--" gives
    // "a", "b", "", "c".
    start = end + delimiter.size();
  }
  return result;
}

}  // namespace

std::vector<std::string> SplitString(std::string_view input,
                                     std::string_view separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return SplitAtChars<std::string>(input, separators, whitespace, result_type);
}

std::vector<std::u16string> SplitString(std::u16string_view input,
                                        std::u16string_view separators,
                                        WhitespaceHandling whitespace,
                                        SplitResult result_type) {
  return SplitAtChars<std::u16string>(input, separators, whitespace,
                                      result_type);
}

std::vector<std::string_view> SplitStringPiece(std::string_view input,
                                               std::string_view separators,
                                               WhitespaceHandling whitespace,
                                               SplitResult result_type) {
  return SplitAtChars<std::string_view>(input, separators, whitespace,
                                        result_type);
}

std::vector<std::string> SplitStringUsingSubstr(std::string_view input,
                                                std::string_view delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type) {
  return SplitAtSubstr<std::string>(input, delimiter, whitespace, result_type);
}

std::vector<std::string_view> SplitStringPieceUsingSubstr(
    std::string_view input, std::string_view delimiter,
    WhitespaceHandling whitespace, SplitResult result_type) {
  return SplitAtSubstr<std::string_view>(input, delimiter, whitespace,
                                         result_type);
}

// Splits into pairs first, then cuts each pair at its first key delimiter, so "b:2:3" becomes "b"
// and "2:3". A bad pair makes the result false but does not stop the loop, so later pairs are
// still added.
bool SplitStringIntoKeyValuePairs(std::string_view input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs) {
  key_value_pairs->clear();
  bool success = true;
  for (std::string_view pair :
       SplitStringPiece(input, std::string_view(&key_value_pair_delimiter, 1),
                        TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    size_t delimiter = pair.find(key_value_delimiter);
    // The two failures part ways here. "novalue" is stored whole as a key with an empty value,
    // while ":1" falls through and is stored with an empty key and the value "1".
    if (delimiter == std::string_view::npos || delimiter == 0) {
      success = false;
      if (delimiter == std::string_view::npos) {
        key_value_pairs->emplace_back(std::string(pair), std::string());
        continue;
      }
    }
    std::string_view key = TrimWhitespaceASCII(pair.substr(0, delimiter),
                                               TRIM_ALL);
    // The delimiter may be the last character: for "a:" the substr starts at the end and gives an
    // empty value, which counts as success.
    std::string_view value =
        TrimWhitespaceASCII(pair.substr(delimiter + 1), TRIM_ALL);
    key_value_pairs->emplace_back(std::string(key), std::string(value));
  }
  return success;
}

}  // namespace base
