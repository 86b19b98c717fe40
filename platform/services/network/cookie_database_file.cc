/*
 * Saves persistent cookies as JSON and makes them again by parsing. Writing turns each cookie into
 * a URL, a Set-Cookie line and two time strings; reading passes these to CanonicalCookie::Create,
 * so a stored entry meets the same checks as a fresh cookie line. The key constants and the
 * TimeText and TimeFrom pair define the format for both directions and must change together.
 */
#include "services/network/cookie_database_file.h"

#include <optional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "url/gurl.h"

namespace network {
namespace {

constexpr char kCookiesKey[] = "cookies";
constexpr char kUrlKey[] = "url";
constexpr char kLineKey[] = "line";
constexpr char kCreationKey[] = "creation";
constexpr char kExpiryKey[] = "expiry";

// Times are stored as decimal strings because a base::Value number is an int or a double.
// Microseconds since 1601 are now above 13 * 10^15, past 2^53 (about 9 * 10^15), where a double no
// longer holds every integer.
std::string TimeText(base::Time time) {
  return base::NumberToString(time.ToDeltaSinceWindowsEpoch().InMicroseconds());
}

std::optional<base::Time> TimeFrom(const std::string* text) {
  int64_t micros = 0;
  // `text` is null when the key is absent or holds something other than a string; both end up as
  // no time, and the reader skips the entry.
  if (!text || !base::StringToInt64(*text, &micros)) {
    return std::nullopt;
  }
  return base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(micros));
}

const char* SameSiteAttribute(net::CookieSameSite same_site) {
  switch (same_site) {
    case net::CookieSameSite::NO_RESTRICTION:
      return "; SameSite=None";
    case net::CookieSameSite::LAX_MODE:
      return "; SameSite=Lax";
    case net::CookieSameSite::STRICT_MODE:
      return "; SameSite=Strict";
    // No attribute is written, so the cookie reads back as unspecified too and does not gain an
    // explicit mode.
    case net::CookieSameSite::UNSPECIFIED:
      break;
  }
  return "";
}

// The URL and line that set `cookie` again; the expiry goes separately (the
// line's Max-Age is worked out from it when the file is read).
std::pair<std::string, std::string> UrlAndLineOf(const net::CanonicalCookie& cookie) {
  // The scheme follows the Secure flag because a Secure cookie is refused when set from a plain
  // http URL.
  const std::string url =
      std::string(cookie.IsSecure() ? "https://" : "http://") + cookie.Domain() + cookie.Path();
  std::string line = cookie.Name() + "=" + cookie.Value();
  // A Domain attribute would turn a host-only cookie into one that subdomains also receive, and
  // would break the rules for "__Host-" names.
  if (!cookie.IsHostOnly()) {
    line += "; Domain=" + cookie.Domain();
  }
  // Always spelled out: the default path drops the URL's last segment, so a cookie for "/v4" would
  // otherwise come back with path "/".
  line += "; Path=" + cookie.Path();
  if (cookie.IsSecure()) line += "; Secure";
  if (cookie.IsHttpOnly()) line += "; HttpOnly";
  line += SameSiteAttribute(cookie.SameSite());
  return {url, line};
}

}  // namespace

std::vector<net::CanonicalCookie> ReadCookieDatabaseFile(const base::FilePath& path,
                                                         base::Time now) {
  std::vector<net::CanonicalCookie> cookies;
  std::string text;
  // A missing file is the normal first start, so it returns before the error log below.
  if (!base::PathExists(path)) {
    return cookies;
  }
  if (!base::ReadFileToStringWithMaxSize(path, &text, kMaxCookieDatabaseFileBytes)) {
    LOG(ERROR) << "cookie database unreadable or too large: " << path.value();
    return cookies;
  }
  std::optional<base::Value::Dict> root = base::JSONReader::ReadDict(text);
  const base::Value::List* entries = root ? root->FindList(kCookiesKey) : nullptr;
  if (!entries) {
    LOG(ERROR) << "cookie database does not parse: " << path.value();
    return cookies;
  }
  for (const base::Value& entry : *entries) {
    if (!entry.is_dict()) continue;
    const base::Value::Dict& dict = entry.GetDict();
    const std::string* url = dict.FindString(kUrlKey);
    const std::string* line = dict.FindString(kLineKey);
    const std::optional<base::Time> creation = TimeFrom(dict.FindString(kCreationKey));
    const std::optional<base::Time> expiry = TimeFrom(dict.FindString(kExpiryKey));
    if (!url || !line || !creation || !expiry || *expiry <= now) continue;
    // InSeconds() drops the fraction, so the added 1 keeps the number above zero: 0.4 seconds left
    // gives 1, and exactly 60 seconds gives 61.
    const int64_t max_age = (*expiry - now).InSeconds() + 1;
    std::optional<net::CanonicalCookie> cookie = net::CanonicalCookie::Create(
        GURL(*url), *line + "; Max-Age=" + base::NumberToString(max_age), *creation,
        std::nullopt);
    if (cookie && cookie->IsPersistent()) {
      cookies.push_back(std::move(*cookie));
    }
  }
  return cookies;
}

bool WriteCookieDatabaseFile(const base::FilePath& path,
                             const std::vector<net::CanonicalCookie>& cookies, base::Time now) {
  base::Value::List entries;
  for (const net::CanonicalCookie& cookie : cookies) {
    // The stored line has no place for a partition key, so a partitioned cookie would come back as
    // an ordinary one.
    if (!cookie.IsPersistent() || cookie.IsExpired(now) || cookie.PartitionKey()) continue;
    auto [url, line] = UrlAndLineOf(cookie);
    base::Value::Dict entry;
    entry.Set(kUrlKey, std::move(url));
    entry.Set(kLineKey, std::move(line));
    entry.Set(kCreationKey, TimeText(cookie.CreationDate()));
    entry.Set(kExpiryKey, TimeText(cookie.ExpiryDate()));
    entries.Append(std::move(entry));
  }
  base::Value::Dict root;
  root.Set(kCookiesKey, std::move(entries));
  std::string text;
  if (!base::JSONWriter::Write(root, &text)) {
    return false;
  }
  // Creates missing parent directories as well, and succeeds when the directory is already there.
  if (!base::CreateDirectory(path.DirName())) {
    return false;
  }
  return base::ImportantFileWriter::WriteFileAtomically(path, text);
}

}  // namespace network
