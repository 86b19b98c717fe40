/*
 * Turns EIP-712 typed data into the hashes a wallet signs. EncodeData starts from a type's hash
 * and appends the 32-byte words that EncodeField makes of the members; a nested struct sends
 * EncodeField back into EncodeData. HashStruct hashes the outcome, once for the domain and once
 * for the message, and TypedDataDigest joins the two hashes into the final digest. A member that
 * cannot be encoded, at whatever depth, fails the whole call, so no partial hash comes out. An
 * instance holds the type table and the version, and the encoding methods change neither.
 */
#include "components/talvex_wallet/browser/eth_sign_typed_data_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "base/logging.h"
#include "base/strings/string_util.h"

namespace talvex_wallet {
namespace {

// Above this a double no longer tells neighbouring integers apart, so a larger JSON number may not
// be the one the page wrote. Bigger values have to come as text.
constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1

using TypeMap = std::map<std::string, const base::Value::List*, std::less<>>;

// The pieces are views into `text` and live no longer than it. The closing bracket stays in its
// piece: "uint8[]" gives "uint8" and "]", a plain name gives one piece, "T[][]" gives three.
// Callers take exactly two pieces as an array of one dimension.
std::vector<std::string_view> SplitAtBracket(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find('[', start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                     : at - start));
    if (at == std::string_view::npos) {
      return pieces;
    }
    start = at + 1;
  }
}

// The platform's strict unsigned conversion: an optional plus sign, then
// one or more digits.
std::optional<uint32_t> ReadWidth(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  // Leading zeros are digits like any other; a value past every width any
  // type allows stops growing, so no digit count overflows.
  constexpr uint32_t kBeyondAnyWidth = 1000;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // At most 1000 * 10 + 9 is formed before the cap, far below the uint32_t limit. "0256" reads
    // as 256; "99999" runs 9, 99, 999, 1000, 1000 and then fails the caller's range check.
    value = std::min(kBeyondAnyWidth, value * 10 + static_cast<uint32_t>(c - '0'));
  }
  return value;
}

std::vector<uint8_t> Word(const Uint256& value) {
  const std::array<uint8_t, 32> bytes = value.ToBigEndian();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<Uint256> ReadUnsigned(const base::Value& value) {
  if (value.is_int() || value.is_double()) {
    const double number = value.GetDouble();
    // Fractions are cut toward zero, so 2.9 reads as 2 and -0.5 as 0, while -1 and anything below
    // it fail.
    if (!std::isfinite(number) || number <= -1.0) {
      return std::nullopt;
    }
    const double truncated = std::trunc(number);
    if (truncated > kMaxSafeInteger) {
      return std::nullopt;
    }
    return Uint256(truncated < 0 ? 0 : static_cast<uint64_t>(truncated));
  }
  if (!value.is_string()) {
    return std::nullopt;
  }
  const std::string& text = value.GetString();
  if (text.empty()) {
    return Uint256(0);
  }
  if (auto hex = HexValueToUint256(text)) {
    return hex;
  }
  return DecimalTextToUint256(text);
}

// Relies on subtraction wrapping modulo 2^256: zero minus 1 is all ones, the pattern of -1. The
// same step turns a negative pattern back into its magnitude.
Uint256 Negate(const Uint256& magnitude) {
  return Uint256(0) - magnitude;
}

// The two's-complement pattern of a signed member value.
std::optional<Uint256> ReadSigned(const base::Value& value) {
  if (value.is_int() || value.is_double()) {
    const double number = value.GetDouble();
    if (!std::isfinite(number)) {
      return std::nullopt;
    }
    const double truncated = std::trunc(number);
    // These bounds keep the cast to int64_t defined; -2^63 is exact as a double, so the comparison
    // does not round.
    if (truncated > kMaxSafeInteger ||
        truncated < static_cast<double>(std::numeric_limits<int64_t>::min())) {
      return std::nullopt;
    }
    const int64_t whole = static_cast<int64_t>(truncated);
    // Adding 1 before changing the sign keeps the smallest int64_t from overflowing: -5 becomes 4,
    // then 5, and Negate gives the 256-bit pattern of -5.
    return whole < 0 ? Negate(Uint256(static_cast<uint64_t>(-(whole + 1)) + 1))
                     : Uint256(static_cast<uint64_t>(whole));
  }
  if (!value.is_string()) {
    return std::nullopt;
  }
  const std::string& text = value.GetString();
  if (text.empty()) {
    return Uint256(0);
  }
  // Hex is returned as the finished 256-bit pattern, with no sign step. For an int8, "0xff" is
  // therefore 255, which FitsSigned refuses.
  if (auto hex = HexValueToUint256(text)) {
    return hex;
  }
  return DecimalTextToInt256(text);
}

bool IsNegativePattern(const Uint256& pattern) {
  return (pattern.Limb(3) >> 63) != 0;
}

// Whether the two's-complement pattern lies in [-2^(bits-1), 2^(bits-1)-1].
bool FitsSigned(const Uint256& pattern, uint32_t bits) {
  if (bits == 256) {
    return true;
  }
  // For 8 bits half is 128: -128 passes because its magnitude equals half, +127 passes and +128
  // fails. `bits` must be at least 1, which EncodeField ensures before calling.
  const Uint256 half = Uint256(1) << (bits - 1);
  if (IsNegativePattern(pattern)) {
    return Negate(pattern) <= half;
  }
  return pattern < half;
}

// Gathers `anchor` and the struct types reachable through its fields. The map points into `types`,
// which must outlive it. A name without a list in the table, as is usual for uint8 and the like,
// ends the walk at once.
void CollectStructTypes(const base::Value::Dict& types, std::string_view anchor, TypeMap* map) {
  const base::Value::List* fields = types.FindList(anchor);
  if (!fields) {
    return;
  }
  // Entered before the fields are walked, so a type that refers to itself, directly or through
  // others, is found in the map and the recursion ends.
  map->try_emplace(std::string(anchor), fields);
  for (const base::Value& field : *fields) {
    if (!field.is_dict()) {
      return;
    }
    const std::string* type = field.GetDict().FindString("type");
    if (!type) {
      continue;
    }
    const std::vector<std::string_view> pieces = SplitAtBracket(*type);
    // An array field leads to its element type: "Person[]" is looked up as "Person".
    const std::string_view name = pieces.size() == 2 ? pieces[0] : std::string_view(*type);
    if (!map->contains(name)) {
      CollectStructTypes(types, name, map);
    }
  }
}

// Gives text such as "T(uint8 a,bool b)". The text is hashed, so every character counts, including
// the missing space after the comma.
std::string FormatStructType(std::string_view name, const base::Value::List& fields) {
  std::string text(name);
  text += '(';
  bool first = true;
  for (const base::Value& field : fields) {
    const std::string* type = field.is_dict() ? field.GetDict().FindString("type") : nullptr;
    const std::string* field_name = field.is_dict() ? field.GetDict().FindString("name") : nullptr;
    if (!type || !field_name) {
      return std::string();
    }
    if (!first) {
      text += ',';
    }
    first = false;
    text += *type + " " + *field_name;
  }
  text += ')';
  return text;
}

}  // namespace

std::unique_ptr<EthSignTypedDataHelper> EthSignTypedDataHelper::Create(base::Value::Dict types,
                                                                       Version version) {
  return std::unique_ptr<EthSignTypedDataHelper>(
      new EthSignTypedDataHelper(std::move(types), version));
}

EthSignTypedDataHelper::EthSignTypedDataHelper(base::Value::Dict types, Version version)
    : types_(std::move(types)), version_(version) {}

EthSignTypedDataHelper::~EthSignTypedDataHelper() = default;

// The type itself comes first, then the types it uses in name order, which the sorted map
// supplies. EIP-712 fixes this order, and another one would change the hashes: a Mail that uses
// Person gives "Mail(...)Person(...)". A name missing from the table gives an empty text.
std::string EthSignTypedDataHelper::EncodeType(std::string_view type_name) const {
  TypeMap map;
  CollectStructTypes(types_, type_name, &map);
  std::string text;
  if (auto primary = map.find(type_name); primary != map.end()) {
    text += FormatStructType(primary->first, *primary->second);
  }
  for (const auto& [name, fields] : map) {
    if (name != type_name) {
      text += FormatStructType(name, *fields);
    }
  }
  return text;
}

std::vector<uint8_t> EthSignTypedDataHelper::TypeHash(std::string_view type_name) const {
  const std::string text = EncodeType(type_name);
  return KeccakHash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> EthSignTypedDataHelper::EncodeField(
    std::string_view type, const base::Value& value) const {
  // Tested first, because "bytes32[]" would otherwise match the prefix test for "bytes" below.
  if (type.ends_with(']')) {
    if (version_ == Version::kV3) {
      VLOG(0) << "version has to be v4 to support array";
      return std::nullopt;
    }
    if (!value.is_list()) {
      return std::nullopt;
    }
    const std::vector<std::string_view> pieces = SplitAtBracket(type);
    if (pieces.size() != 2) {
      return std::nullopt;
    }
    std::vector<uint8_t> joined;
    for (const base::Value& element : value.GetList()) {
      std::optional<std::vector<uint8_t>> word = EncodeField(pieces[0], element);
      if (!word) {
        return std::nullopt;
      }
      joined.insert(joined.end(), word->begin(), word->end());
    }
    // The words of all elements are hashed into one, so an array fills a single word in its
    // struct; an empty list gives the hash of no bytes.
    return KeccakHash(joined);
  }
  if (type == "string") {
    if (!value.is_string()) {
      return std::nullopt;
    }
    const std::string& text = value.GetString();
    return KeccakHash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // The exact name has to be tested before the "bytes" prefix, where an empty width would fail.
  if (type == "bytes") {
    if (!value.is_string()) {
      return std::nullopt;
    }
    if (value.GetString().empty()) {
      return KeccakHash(std::span<const uint8_t>());
    }
    std::optional<std::vector<uint8_t>> bytes = PrefixedHexStringToBytesOpt(value.GetString());
    if (!bytes) {
      return std::nullopt;
    }
    return KeccakHash(*bytes);
  }
  if (type == "bool") {
    if (!value.is_bool()) {
      return std::nullopt;
    }
    return Word(Uint256(value.GetBool() ? 1 : 0));
  }
  if (type == "address") {
    std::optional<std::vector<uint8_t>> bytes =
        value.is_string() ? PrefixedHexStringToBytesOpt(value.GetString()) : std::nullopt;
    if (!bytes || bytes->size() != 20) {
      return std::nullopt;
    }
    // The padding goes in front, as for numbers: 12 zero bytes, then the 20 of the address.
    std::vector<uint8_t> word(12, 0);
    word.insert(word.end(), bytes->begin(), bytes->end());
    return word;
  }
  if (type.starts_with("bytes")) {
    std::optional<uint32_t> width = ReadWidth(type.substr(5));
    if (!width || *width > 32 || !value.is_string()) {
      return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = PrefixedHexStringToBytesOpt(value.GetString());
    if (!bytes || bytes->size() > 32) {
      return std::nullopt;
    }
    // Fixed byte types are padded at the end, unlike addresses and numbers: 0xdead becomes de ad
    // and 30 zero bytes.
    bytes->resize(32, 0);
    return bytes;
  }
  const bool is_uint = type.starts_with("uint");
  if (is_uint || type.starts_with("int")) {
    std::optional<uint32_t> bits = ReadWidth(type.substr(is_uint ? 4 : 3));
    // A bare "uint" or "int" has no width and is refused, and so is a width such as 12 that is not
    // whole bytes.
    if (!bits || *bits == 0 || *bits > 256 || *bits % 8 != 0) {
      return std::nullopt;
    }
    if (is_uint) {
      std::optional<Uint256> number = ReadUnsigned(value);
      // The 256-bit case is left out of the shift because 2^256 does not fit in a Uint256. For
      // uint8 the bound is 256, so 255 passes and 256 fails.
      if (!number || (*bits < 256 && *number >= (Uint256(1) << *bits))) {
        return std::nullopt;
      }
      return Word(*number);
    }
    std::optional<Uint256> pattern = ReadSigned(value);
    if (!pattern || !FitsSigned(*pattern, *bits)) {
      return std::nullopt;
    }
    return Word(*pattern);
  }
  if (!value.is_dict()) {
    return std::nullopt;
  }
  // No built-in type matched, so `type` must name a struct. Each level goes one step down into the
  // value, so the data's own depth ends the recursion even when a type contains itself.
  std::optional<StructResult> nested = EncodeData(type, value.GetDict());
  if (!nested) {
    return std::nullopt;
  }
  return KeccakHash(nested->first);
}

std::optional<EthSignTypedDataHelper::StructResult> EthSignTypedDataHelper::EncodeData(
    std::string_view type_name, const base::Value::Dict& data) const {
  const base::Value::List* fields = types_.FindList(type_name);
  if (!fields) {
    return std::nullopt;
  }
  // The first part collects the bytes to hash, beginning with the type hash; the second collects a
  // copy of the members that were encoded.
  StructResult result{TypeHash(type_name), base::Value::Dict()};
  for (const base::Value& field : *fields) {
    const std::string* type = field.is_dict() ? field.GetDict().FindString("type") : nullptr;
    const std::string* name = field.is_dict() ? field.GetDict().FindString("name") : nullptr;
    if (!type || !name) {
      return std::nullopt;
    }
    const base::Value* member = data.Find(*name);
    if (!member) {
      // V4 fills the place of a missing member with a zero word and V3 leaves it out, so the same
      // data hashes differently. A JSON null is not missing: Find returns it, and EncodeField then
      // refuses it.
      if (version_ == Version::kV4) {
        result.first.insert(result.first.end(), 32, 0);
      }
      continue;
    }
    std::optional<std::vector<uint8_t>> word = EncodeField(*type, *member);
    if (!word) {
      return std::nullopt;
    }
    result.first.insert(result.first.end(), word->begin(), word->end());
    result.second.Set(*name, member->Clone());
  }
  return result;
}

std::optional<EthSignTypedDataHelper::StructResult> EthSignTypedDataHelper::HashStruct(
    std::string_view type_name, const base::Value::Dict& data) const {
  std::optional<StructResult> encoded = EncodeData(type_name, data);
  if (!encoded) {
    return std::nullopt;
  }
  encoded->first = KeccakHash(encoded->first);
  return encoded;
}

std::optional<EthSignTypedDataHelper::StructResult> EthSignTypedDataHelper::HashDomain(
    const base::Value::Dict& domain) const {
  return HashStruct("EIP712Domain", domain);
}

std::optional<EthSignTypedDataHelper::StructResult> EthSignTypedDataHelper::HashPrimaryType(
    std::string_view primary_type, const base::Value::Dict& message) const {
  return HashStruct(primary_type, message);
}

// static
std::optional<std::vector<uint8_t>> EthSignTypedDataHelper::TypedDataDigest(
    const std::vector<uint8_t>& domain_hash, const std::vector<uint8_t>& primary_hash) {
  if (domain_hash.empty() || primary_hash.empty()) {
    return std::nullopt;
  }
  // These two bytes set typed data apart from other signed forms. With two 32-byte hashes the
  // input is 66 bytes, and the domain must come first.
  std::vector<uint8_t> input = {0x19, 0x01};
  input.insert(input.end(), domain_hash.begin(), domain_hash.end());
  input.insert(input.end(), primary_hash.begin(), primary_hash.end());
  return KeccakHash(input);
}

// "-0" and "007" pass; an empty text, a lone "-" and "+1" do not.
bool IsDecimalText(std::string_view text) {
  if (!text.empty() && text[0] == '-') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

std::optional<Uint256> DecimalTextToUint256(std::string_view text) {
  if (text.empty() || text[0] == '-' || !IsDecimalText(text)) {
    return std::nullopt;
  }
  const Uint256 limit = Uint256::Max();
  Uint256 value;
  for (char c : text) {
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // value * 10 + digit must not pass 2^256 - 1.
    Uint256 headroom = limit - Uint256(digit);
    // Take a limit of 255: at the 6 of "256" the headroom is (255 - 6) / 10 = 24 and the 25 read
    // so far exceeds it, while at the last 5 of "255" it is 25, which passes. The test comes
    // before the multiplication because the product would wrap.
    headroom.DivideBySmall(10);
    if (value > headroom) {
      return std::nullopt;
    }
    value = value * Uint256(10) + Uint256(digit);
  }
  return value;
}

std::optional<Uint256> DecimalTextToInt256(std::string_view text) {
  // A lone minus counts as zero, as an empty text does in ReadSigned; IsDecimalText below would
  // refuse it.
  if (text == "-") {
    return Uint256(0);
  }
  if (!IsDecimalText(text)) {
    return std::nullopt;
  }
  const bool negative = text[0] == '-';
  std::optional<Uint256> magnitude = DecimalTextToUint256(negative ? text.substr(1) : text);
  const Uint256 half = Uint256(1) << 255;
  // The negative side reaches one further: -2^255 has a pattern and +2^255 has none.
  if (!magnitude || (negative ? *magnitude > half : *magnitude >= half)) {
    return std::nullopt;
  }
  return negative ? Negate(*magnitude) : *magnitude;
}

// static
std::string EthSignTypedDataHelper::CowSwapOrderTypeHash() {
  // Must equal, to the last space, what EncodeType builds for an order's type; any other spelling
  // gives another hash, and orders would no longer match.
  static constexpr char kOrderType[] =
      "Order(address sellToken,address buyToken,address receiver,uint256 sellAmount,"
      "uint256 buyAmount,uint32 validTo,bytes32 appData,uint256 feeAmount,string kind,"
      "bool partiallyFillable,string sellTokenBalance,string buyTokenBalance)";
  const std::string_view text(kOrderType);
  return base::ToUpperASCII(HexEncodeLower(
      KeccakHash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))));
}

// static
zelko_wallet::mojom::EthSignTypedDataMetaPtr EthSignTypedDataHelper::MakeCowSwapOrderMeta(
    const base::Value::Dict& message) {
  // Passing this loop is what lets the lines below dereference FindString unchecked. appData,
  // feeAmount and kind are required but not copied into the order.
  for (const char* name : {"appData", "buyAmount", "buyToken", "feeAmount", "kind", "receiver",
                           "sellAmount", "sellToken", "validTo"}) {
    if (!message.FindString(name)) {
      return nullptr;
    }
  }
  // FindBool gives an optional, so this asks whether the member is present as a bool; a value of
  // false passes.
  if (!message.FindBool("partiallyFillable")) {
    return nullptr;
  }
  auto order = zelko_wallet::mojom::CowSwapOrder::New();
  order->sell_token = *message.FindString("sellToken");
  order->sell_amount = *message.FindString("sellAmount");
  order->buy_token = *message.FindString("buyToken");
  order->buy_amount = *message.FindString("buyAmount");
  order->receiver = *message.FindString("receiver");
  order->valid_to = *message.FindString("validTo");
  return zelko_wallet::mojom::EthSignTypedDataMeta::NewCowSwapOrder(std::move(order));
}

}  // namespace talvex_wallet
