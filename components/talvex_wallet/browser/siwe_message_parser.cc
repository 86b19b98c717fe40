#include "components/talvex_wallet/browser/siwe_message_parser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr std::string_view kHeader = " wants you to sign in with your Ethereum account:\n";

struct Line {
  std::string_view value;
  size_t taken = 0;  // bytes of the remaining text the line used
};

// A line that starts the remaining text with `prefix`, which must not occur
// again later. With `line_feed_required`, the value ends at the next line
// feed (left in the text) and may not be empty; otherwise it runs to the end.
std::optional<Line> TakePrefixedLine(std::string_view rest, std::string_view prefix,
                                     bool line_feed_required) {
  if (rest.size() == prefix.size() || rest.rfind(prefix) != 0) {
    return std::nullopt;
  }
  if (!line_feed_required) {
    return Line{rest.substr(prefix.size()), rest.size()};
  }
  const size_t end = rest.find('\n', prefix.size());
  if (end == std::string_view::npos || end == prefix.size()) {
    return std::nullopt;
  }
  return Line{rest.substr(prefix.size(), end - prefix.size()), end};
}

// An optional line: the text begins with a line feed and `prefix`, or holds
// neither anywhere. Absent: a line with nothing taken and no value.
enum class Found { kAbsent, kFailed, kFound };
Found FindOptionalLine(std::string_view rest, std::string_view prefix, bool to_the_end,
                       Line* line) {
  const std::string key = "\n" + std::string(prefix);
  const size_t at = rest.rfind(key);
  if (at == std::string_view::npos) {
    return Found::kAbsent;
  }
  if (at != 0) {
    return Found::kFailed;
  }
  const std::string_view value = rest.substr(key.size());
  if (to_the_end) {
    *line = Line{value, rest.size()};
    return Found::kFound;
  }
  const size_t end = value.find('\n');
  if (end == 0) {
    return Found::kFailed;
  }
  if (end == std::string_view::npos) {
    *line = Line{value, rest.size()};
  } else {
    *line = Line{value.substr(0, end), key.size() + end};
  }
  return Found::kFound;
}

// Decimal digits with an optional leading plus sign, within 64 bits.
std::optional<uint64_t> StrictUnsigned(std::string_view text) {
  if (base::StartsWith(text, "+")) {
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return base::IsAsciiDigit(c); })) {
    return std::nullopt;
  }
  uint64_t value = 0;
  if (!base::StringToUint64(text, &value)) {
    return std::nullopt;
  }
  return value;
}

bool IsRequestIdChar(char c) {
  return base::IsAsciiAlphaNumeric(c) ||
         std::string_view("!$&'()*+,-.:;=@[]_~").find(c) != std::string_view::npos;
}

}  // namespace

mojom::SiweMessagePtr SiweMessageFromText(std::string_view text) {
  // The domain, before the header.
  const size_t header_at = text.find(kHeader);
  if (header_at == std::string_view::npos || header_at == 0) {
    return nullptr;
  }
  const std::string_view domain = text.substr(0, header_at);
  const GURL domain_url(domain.find("://") != std::string_view::npos
                            ? std::string(domain)
                            : "https://" + std::string(domain));
  if (!domain_url.is_valid()) {
    return nullptr;
  }
  auto message = mojom::SiweMessage::New();
  message->origin = url::Origin::Create(domain_url);
  std::string_view rest = text.substr(header_at + kHeader.size());

  // The account.
  const size_t address_end = rest.find('\n');
  if (address_end == std::string_view::npos || address_end == 0 ||
      !EthAddress::IsValidAddress(rest.substr(0, address_end))) {
    return nullptr;
  }
  message->address = std::string(rest.substr(0, address_end));
  rest.remove_prefix(address_end + 1);

  // An empty line, then either a second one or a statement and an empty line.
  if (rest.size() < 2 || rest[0] != '\n') {
    return nullptr;
  }
  if (rest[1] == '\n') {
    rest.remove_prefix(2);
  } else {
    const size_t end = rest.find('\n', 1);
    if (end == std::string_view::npos || end == rest.size() - 1 || rest[end + 1] != '\n') {
      return nullptr;
    }
    const std::string_view statement = rest.substr(1, end - 1);
    if (!base::IsStringASCII(statement)) {
      return nullptr;
    }
    message->statement = std::string(statement);
    rest.remove_prefix(end + 2);
  }

  // The four fixed lines, each with its line feed.
  std::optional<Line> line = TakePrefixedLine(rest, "URI: ", true);
  if (!line) {
    return nullptr;
  }
  message->uri = GURL(line->value);
  if (!message->uri.is_valid()) {
    return nullptr;
  }
  rest.remove_prefix(line->taken + 1);

  line = TakePrefixedLine(rest, "Version: ", true);
  std::optional<uint64_t> version = line ? StrictUnsigned(line->value) : std::nullopt;
  if (!version || *version != 1) {
    return nullptr;
  }
  message->version = 1;
  rest.remove_prefix(line->taken + 1);

  line = TakePrefixedLine(rest, "Chain ID: ", true);
  std::optional<uint64_t> chain_id = line ? StrictUnsigned(line->value) : std::nullopt;
  if (!chain_id) {
    return nullptr;
  }
  message->chain_id = *chain_id;
  rest.remove_prefix(line->taken + 1);

  line = TakePrefixedLine(rest, "Nonce: ", true);
  if (!line || line->value.size() < 8 ||
      !std::all_of(line->value.begin(), line->value.end(),
                   [](char c) { return base::IsAsciiAlphaNumeric(c); })) {
    return nullptr;
  }
  message->nonce = std::string(line->value);
  rest.remove_prefix(line->taken + 1);

  // "Issued At: " ends the message unless a line feed follows it somewhere.
  const bool more = rest.find('\n') != std::string_view::npos;
  line = TakePrefixedLine(rest, "Issued At: ", more);
  if (!line) {
    return nullptr;
  }
  message->issued_at = std::string(line->value);
  if (!more) {
    return message;
  }
  rest.remove_prefix(line->taken);

  // The optional lines, in their order.
  struct Optional {
    std::string_view prefix;
    std::optional<std::string>* field;
  } optional_lines[] = {{"Expiration Time: ", &message->expiration_time},
                        {"Not Before: ", &message->not_before},
                        {"Request ID: ", &message->request_id}};
  for (const Optional& optional : optional_lines) {
    if (rest.empty()) {
      break;
    }
    Line found;
    switch (FindOptionalLine(rest, optional.prefix, /*to_the_end=*/false, &found)) {
      case Found::kAbsent:
        continue;
      case Found::kFailed:
        return nullptr;
      case Found::kFound:
        *optional.field = std::string(found.value);
        rest.remove_prefix(found.taken);
    }
  }
  if (message->request_id &&
      !std::all_of(message->request_id->begin(), message->request_id->end(), IsRequestIdChar)) {
    return nullptr;
  }

  // The resources take the rest.
  if (!rest.empty()) {
    Line found;
    if (base::EndsWith(rest, "\n") ||
        FindOptionalLine(rest, "Resources:", /*to_the_end=*/true, &found) != Found::kFound) {
      return nullptr;
    }
    std::vector<GURL> resources;
    for (std::string_view item : base::SplitStringPiece(found.value, "\n", base::KEEP_WHITESPACE,
                                                        base::SPLIT_WANT_NONEMPTY)) {
      if (!base::StartsWith(item, "- ")) {
        return nullptr;
      }
      GURL resource(item.substr(2));
      if (!resource.is_valid()) {
        return nullptr;
      }
      resources.push_back(std::move(resource));
    }
    if (resources.empty()) {
      return nullptr;
    }
    message->resources = std::move(resources);
  }
  return message;
}

}  // namespace talvex_wallet
