/*
 * Splits a page URL into a normalized URL string, the position of the host in it and the
 * registrable domain within that host. Hosts of special schemes are percent-decoded, converted to
 * ASCII and, if they end in a number, rewritten as dotted IPv4, while other hosts are kept as
 * written. The domain comes from a resolver passed by the caller or, failing that, from one
 * installed for the whole process. That global can be filled once and is then read without a lock.
 */
#include "components/talvex_shields/engine/domain_resolver.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "base/strings/string_util.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// Owns the installed resolver as a raw pointer that is never deleted, so pointers handed to
// readers stay valid.
std::atomic<DomainResolver*> g_resolver{nullptr};
// Taken by installers only; readers rely on the atomic.
std::mutex g_resolver_lock;

// Compares exactly, so the scheme must already be in lower case. The answer decides whether a
// backslash counts as a slash and whether the host is normalized.
bool IsSpecialScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "gopher";
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist, so a "%" too near the end, or one without two hex digits, is copied
    // as it is.
    if (text[i] == '%' && i + 2 < text.size() &&
        base::IsHexDigit(text[i + 1]) && base::IsHexDigit(text[i + 2])) {
      out.push_back(static_cast<char>(base::HexDigitToInt(text[i + 1]) * 16 +
                                      base::HexDigitToInt(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// One IPv4 part in decimal, "0x" hexadecimal or leading-zero octal.
std::optional<uint64_t> ParseIpv4Number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  // The prefix picks the radix and is removed: "0x7f" is 127 and "010" is 8. A bare "0x" leaves no
  // digits and counts as 0, while "08" fails because 8 is no octal digit.
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  uint64_t value = 0;
  for (char c : part) {
    if (!base::IsHexDigit(c)) return std::nullopt;
    const int digit = base::HexDigitToInt(c);
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // Checking after each digit keeps the value within 32 bits, so the next multiplication cannot
    // overflow 64.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return value;
}

// The dotted form of a host whose last label is a number; nothing when the
// host is no IPv4 address; `invalid` when it ends in a number but is no
// valid address.
std::optional<std::string> CanonicalIpv4(std::string_view host, bool* invalid) {
  *invalid = false;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    parts.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // One trailing dot is allowed, so "1.2.3.4." has four parts. An empty part elsewhere stays and
  // fails to parse as a number.
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  const std::string_view last = parts.back();
  bool last_numeric = !last.empty();
  for (char c : last) last_numeric &= base::IsAsciiDigit(c);
  if (!last_numeric && !(last.size() >= 2 && last[0] == '0' &&
                         (last[1] == 'x' || last[1] == 'X') && ParseIpv4Number(last))) {
    return std::nullopt;
  }
  *invalid = true;
  // The returns from here to the end of the checks leave `invalid` set, which tells the caller to
  // refuse the host.
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    auto number = ParseIpv4Number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last number fills all bytes the earlier ones leave. In "127.1" it has three, so it must be
  // below 2^24, and the result is 127.0.0.1.
  const size_t remaining = 4 - (numbers.size() - 1);
  if (numbers.back() >= (1ull << (8 * remaining))) return std::nullopt;
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    // The first part lands in the top byte: part 0 shifts by 24, part 1 by 16, part 2 by 8.
    address += numbers[i] << (8 * (3 - i));
  }
  *invalid = false;
  return std::to_string((address >> 24) & 255) + "." + std::to_string((address >> 16) & 255) +
         "." + std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

std::optional<std::string> ProcessSpecialHost(std::string_view raw) {
  if (raw.empty()) return std::nullopt;
  // A bracketed host skips decoding and IDNA; its characters are checked and it is lower-cased.
  if (raw.front() == '[') {
    if (raw.back() != ']') return std::nullopt;
    for (char c : raw.substr(1, raw.size() - 2)) {
      if (!(base::IsHexDigit(c) || c == ':' || c == '.')) return std::nullopt;
    }
    return ascii_lowercase(raw);
  }
  // Decoding comes before the other checks so that they see the real characters: "a%2Fb" becomes
  // "a/b" and is refused for its slash.
  const std::string decoded = PercentDecode(raw);
  if (validate_utf8(decoded)) return std::nullopt;
  std::optional<std::string> ascii = idna_to_ascii(decoded);
  if (!ascii || ascii->empty()) return std::nullopt;
  static constexpr std::string_view kForbidden("\0\t\n\r #/:<>?@[\\]^|%", 18);
  // The explicit length is needed because the list starts with a NUL, which would otherwise end
  // it. "%" is included, so an escape left over after the single decoding pass is refused.
  if (ascii->find_first_of(kForbidden) != std::string::npos) return std::nullopt;
  bool invalid_ipv4 = false;
  if (auto ipv4 = CanonicalIpv4(*ascii, &invalid_ipv4)) return ipv4;
  // No address came back, but the host ends in a number, so it must not pass as a name.
  if (invalid_ipv4) return std::nullopt;
  return ascii;
}

}  // namespace

std::unique_ptr<DomainResolver> install_domain_resolver(
    std::unique_ptr<DomainResolver> resolver) {
  std::lock_guard<std::mutex> lock(g_resolver_lock);
  // The first resolver wins. A later one goes back to its caller, who still owns it, while a null
  // result means that it was taken.
  if (g_resolver.load(std::memory_order_acquire)) return resolver;
  // Lives for the rest of the process.
  g_resolver.store(resolver.release(), std::memory_order_release);
  return nullptr;
}

const DomainResolver* installed_domain_resolver() {
  // The acquire load pairs with the release store, so a reader that sees the pointer also sees the
  // finished object. The result is null until one is installed.
  return g_resolver.load(std::memory_order_acquire);
}

std::optional<ParsedPageUrl> parse_page_url(std::string_view input,
                                            const DomainResolver* resolver) {
  // 1. Leading and trailing C0 controls and spaces; tabs and line breaks
  // anywhere.
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
    input.remove_prefix(1);
  }
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) {
    input.remove_suffix(1);
  }
  std::string text;
  text.reserve(input.size());
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') text.push_back(c);
  }
  // 2. The scheme.
  size_t i = 0;
  if (text.empty() || !base::IsAsciiAlpha(text[0])) return std::nullopt;
  while (i < text.size() && (base::IsAsciiAlphaNumeric(text[i]) || text[i] == '+' ||
                             text[i] == '-' || text[i] == '.')) {
    ++i;
  }
  if (i >= text.size() || text[i] != ':') return std::nullopt;
  const std::string scheme = ascii_lowercase(std::string_view(text).substr(0, i));
  if (scheme == "file") return std::nullopt;
  std::string_view rest = std::string_view(text).substr(i + 1);
  ParsedPageUrl parsed;
  const bool special = IsSpecialScheme(scheme);
  // A special scheme goes on even without slashes, so "http:example.com" still has a host.
  if (!special && rest.substr(0, 2) != "//") {
    // 3. No authority.
    parsed.url = scheme + ":" + std::string(rest);
    // An empty range just after the colon marks the missing host.
    parsed.host_start = parsed.host_end = scheme.size() + 1;
    return parsed;
  }
  // 3. The authority: after the slashes, up to the path, query or fragment.
  while (!rest.empty() && (rest.front() == '/' || (special && rest.front() == '\\'))) {
    rest.remove_prefix(1);
  }
  const size_t authority_end =
      rest.find_first_of(special ? std::string_view("/\\?#") : std::string_view("/?#"));
  std::string_view authority = rest.substr(0, authority_end);
  const std::string_view after =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  // The last "@" ends the user info, so an earlier one belongs to it and not to the host.
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host_text = authority;
  std::string_view port;
  size_t colon = std::string_view::npos;
  // Colons inside the brackets belong to the address, so the search for the port starts at the
  // closing bracket.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    colon = authority.find(':', close);
  } else {
    colon = authority.find(':');
  }
  if (colon != std::string_view::npos) {
    host_text = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  }
  std::string host;
  if (special) {
    std::optional<std::string> processed = ProcessSpecialHost(host_text);
    if (!processed) return std::nullopt;
    host = std::move(*processed);
  } else {
    host = std::string(host_text);
  }
  parsed.url = scheme + "://";
  parsed.host_start = parsed.url.size();
  parsed.url += host;
  parsed.host_end = parsed.url.size();
  if (!port.empty()) parsed.url.append(":").append(port);
  parsed.url.append(after);
  // 4. The registrable domain.
  if (!resolver) resolver = installed_domain_resolver();
  if (resolver) {
    DomainRange range = resolver->GetHostDomain(host);
    // The end is clamped before the start, so that start <= end <= host.size() holds whatever the
    // resolver returns. For an 11-byte host, 20 to 15 becomes the empty range 11 to 11.
    if (range.end > host.size()) range.end = static_cast<uint32_t>(host.size());
    if (range.start > range.end) range.start = range.end;
    parsed.domain = range;
  } else {
    // With no resolver at all, the whole host counts as the domain.
    parsed.domain = DomainRange{0, static_cast<uint32_t>(host.size())};
  }
  return parsed;
}

}  // namespace adblock
