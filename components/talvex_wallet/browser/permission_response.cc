/*
 * Builds the permission answer a page receives as nested base::Value lists and dictionaries. The
 * public function lower-cases the accounts, wraps them in one of two caveats, and then fills a
 * single capability with a random id, the time and the origin. Finished parts are moved into their
 * parent, so they must not be used after that.
 */
#include "components/talvex_wallet/browser/permission_response.h"

#include <cinttypes>
#include <cstdio>

#include "base/rand_util.h"
#include "base/time/time.h"
#include "url/origin.h"

namespace talvex_wallet {

namespace {

constexpr char kCapabilityContext[] = "https://eips.ethereum.org/EIPS/eip-2255";

std::string NewVersion4Uuid() {
  uint8_t bytes[16];
  base::RandBytes(bytes, sizeof(bytes));
  uint64_t high = 0;
  uint64_t low = 0;
  // Packs the bytes big-endian, bytes 0 to 7 into `high` and 8 to 15 into `low`.
  for (int i = 0; i < 8; ++i) {
    high = (high << 8) | bytes[i];
    low = (low << 8) | bytes[8 + i];
  }
  // Replaces the version digit, so low bits 0xabcd become 0x4bcd.
  high = (high & ~uint64_t{0xf000}) | 0x4000;
  // Sets the two top bits to binary 10, which makes the fourth group start with 8, 9, a or b.
  low = (low & ~(uint64_t{3} << 62)) | (uint64_t{2} << 62);
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012" PRIx64,
                static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xffff),
                static_cast<unsigned>(high & 0xffff),
                static_cast<unsigned>(low >> 48),
                static_cast<uint64_t>(low & 0xffffffffffffull));
  return text;
}

base::Value::Dict Caveat(const char* name, const char* type,
                         base::Value value) {
  base::Value::Dict caveat;
  caveat.Set("name", name);
  caveat.Set("type", type);
  caveat.Set("value", std::move(value));
  return caveat;
}

}  // namespace

base::Value::List PermissionRequestResponseToValue(
    const url::Origin& origin, const std::vector<std::string>& accounts) {
  base::Value::List exposed;
  // Taken by value because the loop edits the characters in place and then moves the string out.
  for (std::string account : accounts) {
    for (char& c : account) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    exposed.Append(std::move(account));
  }
  base::Value::List context;
  context.Append(kCapabilityContext);
  base::Value::List caveats;
  caveats.Append(Caveat("primaryAccountOnly", "limitResponseLength", base::Value(1)));
  caveats.Append(Caveat("exposedAccounts", "filterResponse",
                        base::Value(std::move(exposed))));
  base::Value::Dict capability;
  capability.Set("id", NewVersion4Uuid());
  capability.Set("context", std::move(context));
  capability.Set("caveats", std::move(caveats));
  capability.Set("date",
                 (base::Time::Now() - base::Time::UnixEpoch()).InMillisecondsF());
  capability.Set("invoker", origin.Serialize());
  capability.Set("parentCapability", "eth_accounts");
  base::Value::List answer;
  answer.Append(std::move(capability));
  return answer;
}

}  // namespace talvex_wallet
