/*
 * Turns a URL string into a UrlRecord with a state machine driven byte by byte, and writes a
 * record back as text. ParseUrl cleans the input, then walks it while `state` decides what the
 * current byte means. `buffer` gathers a token until a delimiter ends it; a state that does not
 * consume its byte steps the pointer back so that the next state reads it again. Relative
 * references copy parts of the base record before going on with the path, query or fragment.
 * SerializeUrl needs only the finished record and notes component positions while it appends.
 */
#include "url/url_parser.h"

#include "base/strings/string_util.h"
#include "url/percent_encoding.h"
#include "url/url_constants.h"
#include "url/url_host_parser.h"
#include "url/url_util.h"

namespace url::internal {
namespace {

// Lies outside 0..255, so a byte read as unsigned char is never mistaken for the end of the input.
constexpr int kEOF = -1;

enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

// The input's end (-1) is neither.
using base::IsAsciiAlpha;
using base::IsAsciiDigit;

char ToLowerAscii(int c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// Folds ASCII letters only, which is enough to treat "%2E" and "%2e" alike.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

// The escaped form counts as a dot too; otherwise "/a/%2e/b" would keep a segment that "/a/./b"
// drops.
bool IsSingleDotSegment(std::string_view s) {
  return s == "." || EqualsIgnoreCase(s, "%2e");
}

bool IsDoubleDotSegment(std::string_view s) {
  return s == ".." || EqualsIgnoreCase(s, ".%2e") ||
         EqualsIgnoreCase(s, "%2e.") || EqualsIgnoreCase(s, "%2e%2e");
}

// Accepts "C|" as well as "C:". The kPath state rewrites the bar to a colon when it stores the
// first segment of a file URL, so ShortenPath can look for the normalized form alone.
bool IsWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && IsAsciiAlpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool IsNormalizedWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && IsAsciiAlpha(s[0]) && s[1] == ':';
}

// The third byte decides: "C:" and "C:/x" qualify, but "C:x" does not, because there the letter
// and colon are just the start of a longer segment.
bool StartsWithWindowsDriveLetter(std::string_view s) {
  if (s.size() < 2 || !IsWindowsDriveLetter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char c = s[2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool IsC0ControlOrSpace(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, pass this test
  // and be trimmed away.
  return static_cast<unsigned char>(c) <= 0x20;
}

// Drops the last segment, as ".." requires, but never a file URL's lone drive letter: ["C:", "a"]
// becomes ["C:"] and then stays that way. An empty path is left alone.
void ShortenPath(UrlRecord& url) {
  if (url.scheme == kFileScheme && url.path.size() == 1 &&
      IsNormalizedWindowsDriveLetter(url.path[0])) {
    return;
  }
  if (!url.path.empty()) url.path.pop_back();
}

// Trims C0 controls and spaces at both ends and removes tabs and newlines.
std::string PreprocessInput(std::string_view input) {
  size_t begin = 0;
  size_t end = input.size();
  while (begin < end && IsC0ControlOrSpace(input[begin])) ++begin;
  while (end > begin && IsC0ControlOrSpace(input[end - 1])) --end;
  std::string out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const char c = input[i];
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  // Runs after the removal above, since dropping a newline can bring bytes together that form one
  // UTF-8 sequence.
  return ReplaceInvalidUTF8(out);
}

}  // namespace

bool UrlRecord::IsSpecial() const { return IsStandardScheme(scheme); }

// `base` may be null: kRelative and kRelativeSlash dereference it unchecked, but they are entered
// only after kScheme or kNoScheme has tested it, while the file states test it themselves.
std::optional<UrlRecord> ParseUrl(std::string_view raw_input,
                                  const UrlRecord* base) {
  const std::string input = PreprocessInput(raw_input);
  const size_t size = input.size();
  UrlRecord url;
  State state = State::kSchemeStart;
  std::string buffer;
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;

  // `pointer` may step one before the start ("decrease pointer by 1").
  for (ptrdiff_t pointer = 0;; ++pointer) {
    // Reads as kEOF both before the start and past the end; the exit test at the bottom of the
    // loop tells the two apart.
    const int c = pointer >= 0 && static_cast<size_t>(pointer) < size
                      ? static_cast<unsigned char>(input[static_cast<size_t>(pointer)])
                      : kEOF;
    const std::string_view remaining =
        pointer >= 0 && static_cast<size_t>(pointer) < size
            ? std::string_view(input).substr(static_cast<size_t>(pointer) + 1)
            : std::string_view();
    // Taken before the state runs, so a state that assigns url.scheme has to call IsSpecial()
    // again instead of using this value.
    const bool special = url.IsSpecial();

    switch (state) {
      case State::kSchemeStart:
        if (IsAsciiAlpha(c)) {
          buffer.push_back(ToLowerAscii(c));
          state = State::kScheme;
        } else {
          state = State::kNoScheme;
          // Cancels the loop's increment, so the next state sees the same character. The other
          // states use the same step to hand a character on.
          --pointer;
        }
        break;

      case State::kScheme:
        if (IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-' ||
            c == '.') {
          buffer.push_back(ToLowerAscii(c));
        } else if (c == ':') {
          url.scheme = std::move(buffer);
          // A moved-from string has an unspecified value, so it must be cleared before the next
          // state appends to it.
          buffer.clear();
          if (url.scheme == kFileScheme) {
            state = State::kFile;
          } else if (url.IsSpecial() && base && base->scheme == url.scheme) {
            state = State::kSpecialRelativeOrAuthority;
          } else if (url.IsSpecial()) {
            state = State::kSpecialAuthoritySlashes;
          } else if (!remaining.empty() && remaining[0] == '/') {
            state = State::kPathOrAuthority;
            ++pointer;
          } else {
            url.has_opaque_path = true;
            state = State::kOpaquePath;
          }
        } else {
          buffer.clear();
          state = State::kNoScheme;
          // There was no scheme after all, so the input is read again from the start; the loop's
          // increment turns -1 into 0. For "a/b", the "a" was collected as a scheme until the
          // slash ruled that out.
          pointer = -1;
        }
        break;

      case State::kNoScheme:
        // A base with an opaque path has no segments to resolve against, so it accepts nothing but
        // a fragment.
        if (!base || (base->has_opaque_path && c != '#')) return std::nullopt;
        if (base->has_opaque_path && c == '#') {
          url.scheme = base->scheme;
          url.has_opaque_path = true;
          url.opaque_path = base->opaque_path;
          url.query = base->query;
          url.fragment = "";
          state = State::kFragment;
        } else if (base->scheme != kFileScheme) {
          state = State::kRelative;
          --pointer;
        } else {
          state = State::kFile;
          --pointer;
        }
        break;

      case State::kSpecialRelativeOrAuthority:
        if (c == '/' && !remaining.empty() && remaining[0] == '/') {
          state = State::kSpecialAuthorityIgnoreSlashes;
          ++pointer;
        } else {
          state = State::kRelative;
          --pointer;
        }
        break;

      case State::kPathOrAuthority:
        if (c == '/') {
          state = State::kAuthority;
        } else {
          state = State::kPath;
          --pointer;
        }
        break;

      case State::kRelative:
        url.scheme = base->scheme;
        // Asks the record, because `special` was computed before the scheme was copied from the
        // base.
        if (c == '/' || (url.IsSpecial() && c == '\\')) {
          state = State::kRelativeSlash;
        } else {
          url.username = base->username;
          url.password = base->password;
          url.host = base->host;
          url.port = base->port;
          url.path = base->path;
          // An empty reference ends here with the base's path and query; the base's fragment is
          // not copied.
          url.query = base->query;
          if (c == '?') {
            url.query = "";
            state = State::kQuery;
          } else if (c == '#') {
            url.fragment = "";
            state = State::kFragment;
          } else if (c != kEOF) {
            url.query.reset();
            // The last base segment gives way to the reference: "c" against "/a/b?q" leaves ["a"]
            // and ends as "/a/c" without the query.
            ShortenPath(url);
            state = State::kPath;
            --pointer;
          }
        }
        break;

      case State::kRelativeSlash:
        if (special && (c == '/' || c == '\\')) {
          state = State::kSpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::kAuthority;
        } else {
          // "/x" keeps the base's credentials, host and port, while the path and query start out
          // empty.
          url.username = base->username;
          url.password = base->password;
          url.host = base->host;
          url.port = base->port;
          state = State::kPath;
          --pointer;
        }
        break;

      case State::kSpecialAuthoritySlashes:
        state = State::kSpecialAuthorityIgnoreSlashes;
        if (c == '/' && !remaining.empty() && remaining[0] == '/') {
          ++pointer;
        } else {
          --pointer;
        }
        break;

      case State::kSpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::kAuthority;
          --pointer;
        }
        break;

      case State::kAuthority:
        if (c == '@') {
          // An earlier '@' turns out to be data once another follows. In "a@b@h" the first adds
          // "a" to the username, the second adds "%40b", and "h" is left as the host.
          if (at_sign_seen) buffer.insert(0, "%40");
          at_sign_seen = true;
          for (char b : buffer) {
            // Only the first colon separates username from password. The flag outlives this loop,
            // so text before a later '@' still goes to the password.
            if (b == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            AppendPercentEncoded(static_cast<unsigned char>(b),
                                 EncodeSet::kUserinfo,
                                 password_token_seen ? url.password
                                                     : url.username);
          }
          buffer.clear();
        } else if (c == kEOF || c == '/' || c == '?' || c == '#' ||
                   (special && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return std::nullopt;
          pointer -= static_cast<ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::kHost;
        } else {
          buffer.push_back(static_cast<char>(c));
        }
        break;

      case State::kHost:
        // A colon inside brackets belongs to an IPv6 literal, so "[::1]:80" splits at its last
        // colon.
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return std::nullopt;
          std::optional<std::string> host = ParseHost(
              buffer, special ? HostKind::kDomainOrIPv4 : HostKind::kOpaque);
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::kPort;
        } else if (c == kEOF || c == '/' || c == '?' || c == '#' ||
                   (special && c == '\\')) {
          --pointer;
          // A special scheme needs a host; for other schemes ParseHost decides about the empty
          // text.
          if (special && buffer.empty()) return std::nullopt;
          std::optional<std::string> host = ParseHost(
              buffer, special ? HostKind::kDomainOrIPv4 : HostKind::kOpaque);
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::kPathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer.push_back(static_cast<char>(c));
        }
        break;

      case State::kPort:
        if (IsAsciiDigit(c)) {
          buffer.push_back(static_cast<char>(c));
        } else if (c == kEOF || c == '/' || c == '?' || c == '#' ||
                   (special && c == '\\')) {
          if (!buffer.empty()) {
            uint32_t port = 0;
            for (char d : buffer) {
              port = port * 10 + static_cast<uint32_t>(d - '0');
              // Checking after each digit also prevents overflow: the value never passes 65535 *
              // 10 + 9 before the loop gives up, however many digits follow.
              if (port > 65535) return std::nullopt;
            }
            if (static_cast<int>(port) == DefaultPortForScheme(url.scheme)) {
              url.port.reset();
            } else {
              url.port = static_cast<uint16_t>(port);
            }
            buffer.clear();
          }
          state = State::kPathStart;
          --pointer;
        } else {
          return std::nullopt;
        }
        break;

      case State::kFile:
        url.scheme = kFileScheme;
        url.host = "";
        if (c == '/' || c == '\\') {
          state = State::kFileSlash;
        } else if (base && base->scheme == kFileScheme) {
          url.host = base->host;
          url.path = base->path;
          url.query = base->query;
          if (c == '?') {
            url.query = "";
            state = State::kQuery;
          } else if (c == '#') {
            url.fragment = "";
            state = State::kFragment;
          } else if (c != kEOF) {
            url.query.reset();
            if (!StartsWithWindowsDriveLetter(
                    std::string_view(input).substr(static_cast<size_t>(pointer)))) {
              ShortenPath(url);
            } else {
              url.path.clear();
            }
            state = State::kPath;
            --pointer;
          }
        } else {
          state = State::kPath;
          --pointer;
        }
        break;

      case State::kFileSlash:
        if (c == '/' || c == '\\') {
          state = State::kFileHost;
        } else {
          if (base && base->scheme == kFileScheme) {
            url.host = base->host;
            const std::string_view rest =
                c == kEOF ? std::string_view()
                          : std::string_view(input).substr(static_cast<size_t>(pointer));
            if (!StartsWithWindowsDriveLetter(rest) && !base->path.empty() &&
                IsNormalizedWindowsDriveLetter(base->path[0])) {
              url.path.push_back(base->path[0]);
            }
          }
          state = State::kPath;
          --pointer;
        }
        break;

      case State::kFileHost:
        if (c == kEOF || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer;
          if (IsWindowsDriveLetter(buffer)) {
            // The drive letter stays in the buffer and becomes the first
            // path segment.
            state = State::kPath;
          } else if (buffer.empty()) {
            url.host = "";
            state = State::kPathStart;
          } else {
            std::optional<std::string> host =
                ParseHost(buffer, HostKind::kDomainOrIPv4);
            if (!host) return std::nullopt;
            if (*host == "localhost") host->clear();
            url.host = std::move(*host);
            buffer.clear();
            state = State::kPathStart;
          }
        } else {
          buffer.push_back(static_cast<char>(c));
        }
        break;

      case State::kPathStart:
        if (special) {
          state = State::kPath;
          if (c != '/' && c != '\\') --pointer;
        } else if (c == '?') {
          url.query = "";
          state = State::kQuery;
        } else if (c == '#') {
          url.fragment = "";
          state = State::kFragment;
        } else if (c != kEOF) {
          state = State::kPath;
          if (c != '/') --pointer;
        }
        break;

      case State::kPath:
        if (c == kEOF || c == '/' || (special && c == '\\') || c == '?' ||
            c == '#') {
          const bool slash = c == '/' || (special && c == '\\');
          if (IsDoubleDotSegment(buffer)) {
            ShortenPath(url);
            // A final ".." still names a directory: "/a/b/.." drops "b" and adds an empty segment,
            // giving "/a/". A following slash needs no such segment, because the next one is
            // stored in its turn.
            if (!slash) url.path.emplace_back();
          } else if (IsSingleDotSegment(buffer) && !slash) {
            url.path.emplace_back();
          } else if (!IsSingleDotSegment(buffer)) {
            if (url.scheme == kFileScheme && url.path.empty() &&
                IsWindowsDriveLetter(buffer)) {
              buffer[1] = ':';
            }
            url.path.push_back(buffer);
          }
          buffer.clear();
          if (c == '?') {
            url.query = "";
            state = State::kQuery;
          } else if (c == '#') {
            url.fragment = "";
            state = State::kFragment;
          }
        } else {
          AppendPercentEncoded(static_cast<unsigned char>(c), EncodeSet::kPath,
                               buffer);
        }
        break;

      case State::kOpaquePath:
        if (c == '?') {
          url.query = "";
          state = State::kQuery;
        } else if (c == '#') {
          url.fragment = "";
          state = State::kFragment;
        } else if (c == ' ' && (remaining.empty() || remaining[0] == '?' ||
                                remaining[0] == '#')) {
          // A space before the query or fragment would be lost when the
          // spec is parsed again.
          url.opaque_path += "%20";
        } else if (c != kEOF) {
          AppendPercentEncoded(static_cast<unsigned char>(c),
                               EncodeSet::kC0Control, url.opaque_path);
        }
        break;

      case State::kQuery:
        if (c == '#' || c == kEOF) {
          // Dereferencing url.query is valid because each transition to kQuery first sets it to an
          // empty string; the transitions to kFragment do the same for url.fragment.
          AppendPercentEncoded(
              buffer, special ? EncodeSet::kSpecialQuery : EncodeSet::kQuery,
              *url.query);
          buffer.clear();
          if (c == '#') {
            url.fragment = "";
            state = State::kFragment;
          }
        } else {
          buffer.push_back(static_cast<char>(c));
        }
        break;

      case State::kFragment:
        if (c != kEOF) {
          AppendPercentEncoded(static_cast<unsigned char>(c),
                               EncodeSet::kFragment, *url.fragment);
        }
        break;
    }
    if (c == kEOF && pointer >= static_cast<ptrdiff_t>(size)) break;
  }
  return url;
}

std::string SerializeUrl(const UrlRecord& url, Parsed* parsed) {
  Parsed local;
  Parsed& p = parsed ? *parsed : local;
  // Components that are not written keep their default value, even when the caller reuses an old
  // Parsed.
  p = Parsed();
  std::string out;
  // Takes the position before appending, so delimiters such as ':' and '?' must be added outside
  // this helper to stay out of the component.
  const auto mark = [&](Component& component, std::string_view text) {
    component = Component(static_cast<int>(out.size()),
                          static_cast<int>(text.size()));
    out += text;
  };

  mark(p.scheme, url.scheme);
  out += ':';
  if (url.host) {
    out += "//";
    if (!url.username.empty() || !url.password.empty()) {
      mark(p.username, url.username);
      if (!url.password.empty()) {
        out += ':';
        mark(p.password, url.password);
      }
      out += '@';
    }
    mark(p.host, *url.host);
    if (url.port) {
      out += ':';
      mark(p.port, std::to_string(*url.port));
    }
  }
  if (url.has_opaque_path) {
    mark(p.path, url.opaque_path);
  } else {
    // The path ["", "x"] without a host is written as "/.//x" after the scheme, and p.path starts
    // behind the added "/.".
    if (!url.host && url.path.size() > 1 && url.path[0].empty()) {
      // Keeps a path that starts with "//" from reading as an authority.
      out += "/.";
    }
    std::string path;
    for (const std::string& segment : url.path) {
      path += '/';
      path += segment;
    }
    mark(p.path, path);
  }
  if (url.query) {
    out += '?';
    mark(p.query, *url.query);
  }
  if (url.fragment) {
    out += '#';
    mark(p.ref, *url.fragment);
  }
  return out;
}

}  // namespace url::internal
