#include "components/talvex_wallet/browser/eth_abi_decoder.h"

#include <algorithm>

#include "base/debug/dump_without_crashing.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

constexpr size_t kWord = 32;

// The word at `offset` as a size: none unless the word lies wholly inside
// `data` and its upper 24 bytes are zero.
std::optional<uint64_t> WordAsSize(std::span<const uint8_t> data, size_t offset) {
  if (offset > data.size() || data.size() - offset < kWord) return std::nullopt;
  const uint8_t* word = data.data() + offset;
  if (std::any_of(word, word + 24, [](uint8_t b) { return b != 0; })) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 24; i < kWord; ++i) value = (value << 8) | word[i];
  return value;
}

// L rounded up to whole words; none on overflow.
std::optional<uint64_t> PaddedLength(uint64_t length) {
  if (length > UINT64_MAX - 31) return std::nullopt;
  return (length + 31) / 32 * 32;
}

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// The common frame: whole words, and `index` names one of them.
bool InFrame(std::span<const uint8_t> data, size_t index) {
  return !data.empty() && data.size() % kWord == 0 && index < data.size() / kWord;
}

// The offset head of element `index`, at most the data's size.
std::optional<uint64_t> HeadOffset(std::span<const uint8_t> data, size_t index) {
  if (!InFrame(data, index)) return std::nullopt;
  std::optional<uint64_t> offset = WordAsSize(data, index * kWord);
  if (!offset || *offset > data.size()) return std::nullopt;
  return offset;
}

// The body of a dynamic array at `offset`: its count and the bytes after
// the count word.
struct ArrayBody {
  uint64_t count;
  std::span<const uint8_t> body;
};
std::optional<ArrayBody> ReadArray(std::span<const uint8_t> data, size_t index) {
  std::optional<uint64_t> offset = HeadOffset(data, index);
  if (!offset) return std::nullopt;
  const uint64_t remaining = data.size() - *offset;
  if (remaining == 0 || remaining % kWord != 0) return std::nullopt;
  std::optional<uint64_t> count = WordAsSize(data, *offset);
  if (!count || *count > remaining / kWord) return std::nullopt;
  return ArrayBody{*count, data.subspan(*offset + kWord)};
}

// The element offset at slot `i` of an array body, with its remainder a
// non-empty whole number of words.
std::optional<uint64_t> ElementOffset(std::span<const uint8_t> body, uint64_t i) {
  if (body.empty() || kWord * (i + 1) > body.size()) return std::nullopt;
  std::optional<uint64_t> offset = WordAsSize(body, kWord * i);
  if (!offset || *offset > body.size()) return std::nullopt;
  const uint64_t rest = body.size() - *offset;
  if (rest == 0 || rest % kWord != 0) return std::nullopt;
  return offset;
}

// Offsets may make the elements of an array share one region of the data,
// so a small answer could name the same long text thousands of times. An
// encoding without such sharing never holds more element bytes than the
// data itself, so that is all the readers give out.
class MaterialisedBound {
 public:
  explicit MaterialisedBound(std::span<const uint8_t> data) : left_(data.size()) {}
  // False once the elements read so far, with `size` more, exceed the data.
  [[nodiscard]] bool Take(uint64_t size) {
    if (size > left_) return false;
    left_ -= size;
    return true;
  }

 private:
  uint64_t left_;
};

}  // namespace

std::optional<std::vector<uint8_t>> ExtractDynamicBytes(std::span<const uint8_t> data) {
  // 1.
  if (data.empty() || data.size() % kWord != 0) return std::nullopt;
  // 2.
  std::optional<uint64_t> length = WordAsSize(data, 0);
  if (!length) return std::nullopt;
  if (*length == 0) return std::vector<uint8_t>();
  // 3.
  std::optional<uint64_t> padded = PaddedLength(*length);
  if (!padded || *padded > data.size() - kWord) return std::nullopt;
  // 4.
  if (!AllZero(data.subspan(kWord + *length, *padded - *length))) return std::nullopt;
  // 5.
  std::span<const uint8_t> bytes = data.subspan(kWord, *length);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::vector<uint8_t>> ExtractBytesFromTuple(std::span<const uint8_t> data,
                                                          size_t index) {
  std::optional<uint64_t> offset = HeadOffset(data, index);
  if (!offset) return std::nullopt;
  return ExtractDynamicBytes(data.subspan(*offset));
}

std::optional<std::vector<std::string>> ExtractStringArrayFromTuple(
    std::span<const uint8_t> data, size_t index) {
  std::optional<ArrayBody> array = ReadArray(data, index);
  if (!array) return std::nullopt;
  std::vector<std::string> texts;
  MaterialisedBound bound(data);
  for (uint64_t i = 0; i < array->count; ++i) {
    std::optional<uint64_t> offset = ElementOffset(array->body, i);
    if (!offset) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = ExtractDynamicBytes(array->body.subspan(*offset));
    if (!bytes || !bound.Take(bytes->size())) return std::nullopt;
    texts.emplace_back(bytes->begin(), bytes->end());
  }
  return texts;
}

std::optional<std::vector<std::pair<bool, std::vector<uint8_t>>>>
ExtractBoolBytesArrayFromTuple(std::span<const uint8_t> data, size_t index) {
  std::optional<ArrayBody> array = ReadArray(data, index);
  if (!array) return std::nullopt;
  std::vector<std::pair<bool, std::vector<uint8_t>>> results;
  MaterialisedBound bound(data);
  for (uint64_t i = 0; i < array->count; ++i) {
    std::optional<uint64_t> offset = ElementOffset(array->body, i);
    if (!offset || array->body.size() - *offset < 2 * kWord) return std::nullopt;
    std::span<const uint8_t> element = array->body.subspan(*offset);
    // 2. Any non-zero flag word.
    const bool flag = !AllZero(element.first(kWord));
    // 3.
    std::optional<uint64_t> bytes_offset = WordAsSize(element, kWord);
    if (!bytes_offset || *bytes_offset > element.size()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = ExtractDynamicBytes(element.subspan(*bytes_offset));
    if (!bytes || !bound.Take(bytes->size())) return std::nullopt;
    results.emplace_back(flag, std::move(*bytes));
  }
  return results;
}

std::optional<std::vector<uint8_t>> ExtractFixedBytesFromTuple(std::span<const uint8_t> data,
                                                               size_t width, size_t index) {
  if (width < 1 || width > kWord) {
    // No ABI type has this width: a caller's mistake, reported, not fatal.
    base::debug::DumpWithoutCrashing();
    return std::nullopt;
  }
  if (!InFrame(data, index)) return std::nullopt;
  std::span<const uint8_t> word = data.subspan(index * kWord, kWord);
  if (!AllZero(word.subspan(width))) return std::nullopt;
  return std::vector<uint8_t>(word.begin(), word.begin() + width);
}

std::optional<std::vector<std::optional<std::string>>> DecodeCallResultList(
    std::string_view hex) {
  std::optional<std::vector<uint8_t>> data = PrefixedHexStringToBytesOpt(hex);
  if (!data) return std::nullopt;
  auto pairs = ExtractBoolBytesArrayFromTuple(*data, 0);
  if (!pairs) return std::nullopt;
  std::vector<std::optional<std::string>> results;
  for (const auto& [success, bytes] : *pairs) {
    results.push_back(success ? std::optional<std::string>(ToHex(bytes)) : std::nullopt);
  }
  return results;
}

std::optional<std::vector<std::string>> ParseUnstoppableDomainsProxyReaderGetMany(
    const base::Value& response) {
  std::optional<std::vector<uint8_t>> bytes = ParseDecodedBytesResult(response);
  if (!bytes) return std::nullopt;
  return ExtractStringArrayFromTuple(*bytes, 0);
}

}  // namespace talvex_wallet
