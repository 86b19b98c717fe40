/*
 * Splits an identity token at its dots, decodes the middle part from base64url and reads fields
 * from the JSON object inside. Both public functions go through ReadPayload(), which turns a
 * malformed token into nullopt, so their callers get default values instead of an error. Nothing
 * is kept between calls.
 */
#include "redoze/browser/signin/id_token_parser.h"

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/values.h"

namespace signin {

namespace {
// Tokens are small; anything far larger is not one.
constexpr size_t kMaxIdTokenSize = 16 * 1024;

// base64url (RFC 4648 section 5) with or without padding.
bool DecodeBase64Url(std::string_view input, std::string* output) {
  std::string text;
  text.reserve(input.size() + 3);
  for (char c : input) {
    // Plain base64 uses these two, base64url does not. Without this check they would pass through
    // the mapping below unchanged and decode as if they were '-' and '_'.
    if (c == '+' || c == '/') {
      return false;
    }
    text.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
  }
  // Base64Decode() wants whole groups of four characters: "YWI" becomes "YWI=".
  while (text.size() % 4 != 0) {
    text.push_back('=');
  }
  return base::Base64Decode(text, output);
}

// The token's payload object, when it is a token.
std::optional<base::Value::Dict> ReadPayload(std::string_view id_token) {
  if (id_token.size() > kMaxIdTokenSize) {
    return std::nullopt;
  }
  std::vector<std::string_view> parts =
      base::SplitStringPiece(id_token, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  // SPLIT_WANT_ALL keeps empty parts, so "a..b" counts as three here and is refused at the JSON
  // step instead.
  if (parts.size() != 3) {
    return std::nullopt;
  }
  std::string payload;
  if (!DecodeBase64Url(parts[1], &payload)) {
    return std::nullopt;
  }
  std::optional<base::Value> value = base::JSONReader::Read(payload);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(value->GetDict());
}

}  // namespace

IdTokenAccount ParseIdTokenAccount(std::string_view id_token) {
  std::optional<base::Value::Dict> payload = ReadPayload(id_token);
  const std::string* subject = payload ? payload->FindString("sub") : nullptr;
  const std::string* email = payload ? payload->FindString("email") : nullptr;
  if (!subject || !email || subject->empty() || email->empty()) {
    return IdTokenAccount();
  }
  // Both pointers reach into `payload`, so the texts are copied out before it is destroyed.
  return IdTokenAccount{*subject, *email};
}

IdTokenServiceFlags ParseIdTokenServiceFlags(std::string_view id_token) {
  IdTokenServiceFlags flags;
  std::optional<base::Value::Dict> payload = ReadPayload(id_token);
  if (!payload) {
    return flags;
  }
  const base::Value::List* services = payload->FindList("services");
  if (!services) {
    return flags;
  }
  // Entries that are not strings and names not known here are passed over, so an odd entry does
  // not hide the flags after it.
  for (const base::Value& service : *services) {
    if (!service.is_string()) {
      continue;
    }
    if (service.GetString() == kAdvancedProtectionServiceFlag) {
      flags.is_under_advanced_protection = true;
    } else if (service.GetString() == kChildAccountServiceFlag) {
      flags.is_child_account = true;
    }
  }
  return flags;
}

}  // namespace signin
