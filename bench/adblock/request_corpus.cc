/*
 * Samples hosts and path parts from the list text, then writes page after page: the document
 * first, then subresources whose type, host and path are drawn at random. One seeded generator
 * feeds every draw in GenerateCorpus and its helpers, so a draw added, removed or moved changes
 * all the requests after it. CorpusToJsonLines turns the finished records into text and draws
 * nothing.
 */
#include "bench/adblock/request_corpus.h"

#include <algorithm>
#include <random>

#include "components/talvex_shields/engine/line_iterator.h"

namespace adblock_bench {
namespace {

// Resource-type shares of a typical page, in percent of its subresources.
struct TypeShare {
  const char* type;
  int percent;
};
// The shares add up to 100, matching the roll of 0 to 99 in GenerateCorpus. If they added up to
// less, the rolls left over would become the first type, "image".
constexpr TypeShare kTypeShares[] = {
    {"image", 34}, {"script", 24}, {"stylesheet", 8}, {"xhr", 12}, {"font", 5},
    {"sub_frame", 4}, {"media", 2}, {"ping", 4}, {"other", 5}, {"object", 1},
    {"websocket", 1},
};

constexpr const char* kWords[] = {
    "app", "main", "vendor", "bundle", "header", "footer", "logo", "hero", "product",
    "thumb", "avatar", "icon", "sprite", "gallery", "article", "news", "sport", "weather",
    "video", "player", "comments", "social", "share", "consent", "search", "menu", "cart",
    "checkout", "profile", "login", "widget", "carousel", "teaser", "story", "live", "feed",
    "media", "image", "static", "assets", "content", "upload", "theme", "plugin", "core",
    "runtime", "polyfill", "lazy", "chunk", "module", "config", "locale", "fonts", "webfont",
};

constexpr const char* kSharedHosts[] = {
    "cdn.content-delivery.example",  "static.shared-cdn.example",
    "fonts.typeface-host.example",    "img.picture-cdn.example",
    "api.widgets-host.example",       "video.stream-host.example",
    "js.library-mirror.example",      "maps.tiles-host.example",
    "comments.discussion-host.example", "embed.social-cards.example",
};

// The sequence of std::mt19937 is fixed by the C++ standard, while the results of the standard
// distributions may differ between libraries; hence the plain modulo.
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // Uniform in [0, n); the raw generator output is the same everywhere.
  size_t Below(size_t n) { return n ? static_cast<size_t>(engine_() % n) : 0; }
  // True for draws 0 to p - 1, so Percent(70) holds for 0 to 69. It uses up one draw whatever the
  // result.
  bool Percent(int p) { return static_cast<int>(Below(100)) < p; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(N)]; }
  // The vector must not be empty: Below(0) returns 0, and items[0] would then be out of range. The
  // fallback entries at the end of SampleList ensure this.
  const std::string& Pick(const std::vector<std::string>& items) {
    return items[Below(items.size())];
  }

 private:
  std::mt19937 engine_;
};

// Upper-case letters and wildcards fail this test, so a rule such as "||ads*.example^" gives no
// host.
bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Hosts of plain host rules ("||host^", optionally "$third-party"), and
// plain path parts of generic rules ("/adserver/"), sampled evenly.
void SampleList(std::string_view list_text, std::vector<std::string>* hosts,
                std::vector<std::string>* path_parts) {
  std::vector<std::string> all_hosts, all_parts;
  adblock::LineIterator lines(list_text);
  while (auto line = lines.next()) {
    std::string_view text = *line;
    if (text.substr(0, 2) == "||") {
      std::string_view rest = text.substr(2);
      const size_t caret = rest.find('^');
      if (caret == std::string_view::npos) continue;
      const std::string_view host = rest.substr(0, caret);
      // "||ads.example^$third-party" splits into the host "ads.example" and the tail
      // "$third-party"; a rule with any other tail is skipped.
      const std::string_view tail = rest.substr(caret + 1);
      if (!tail.empty() && tail != "$third-party") continue;
      if (host.find('.') == std::string_view::npos ||
          !std::all_of(host.begin(), host.end(), IsHostChar)) {
        continue;
      }
      all_hosts.emplace_back(host);
    } else if (!text.empty() && (text[0] == '/' || text[0] == '-' || text[0] == '_') &&
               text.size() >= 4 && text.size() <= 30 &&
               text.find_first_of("*^$|#@\\ ") == std::string_view::npos &&
               text.back() != '/' ) {
      // What passes is literal text of 4 to 30 characters that can be pasted into a URL unchanged.
      // Refusing a final slash also keeps out regular-expression rules, which are written between
      // slashes.
      all_parts.emplace_back(text);
    }
  }
  // The step rounds down, so the sample can exceed 600: 60,000 hosts give step 100 and 600
  // samples, while 1,199 give step 1 and all are kept. Below 600 the division gives 0, which max
  // raises to 1 so that the loop advances.
  const size_t host_step = std::max<size_t>(1, all_hosts.size() / 600);
  for (size_t i = 0; i < all_hosts.size(); i += host_step) hosts->push_back(all_hosts[i]);
  const size_t part_step = std::max<size_t>(1, all_parts.size() / 400);
  for (size_t i = 0; i < all_parts.size(); i += part_step) path_parts->push_back(all_parts[i]);
  if (hosts->empty()) hosts->push_back("tracker.example");
  if (path_parts->empty()) path_parts->push_back("/advert.");
}

// The last two labels: enough to tell the synthetic sites and the sampled
// hosts apart.
std::string_view SiteOf(std::string_view host) {
  const size_t last = host.rfind('.');
  if (last == std::string_view::npos || last == 0) return host;
  const size_t before = host.rfind('.', last - 1);
  return before == std::string_view::npos ? host : host.substr(before + 1);
}

// Types not named here, such as "xhr" and "ping", get no extension. The number of draws depends on
// the type.
std::string Extension(std::string_view type, Random& random) {
  if (type == "image") {
    static constexpr const char* kImages[] = {".jpg", ".png", ".webp", ".gif", ".svg"};
    return random.Pick(kImages);
  }
  if (type == "script") return ".js";
  if (type == "stylesheet") return ".css";
  if (type == "font") return random.Percent(70) ? ".woff2" : ".woff";
  if (type == "media") return random.Percent(50) ? ".mp4" : ".m3u8";
  if (type == "sub_frame") return ".html";
  return "";
}

std::string Path(std::string_view type, Random& random,
                 const std::vector<std::string>& path_parts) {
  std::string path;
  const std::string word = random.Pick(kWords);
  switch (random.Below(4)) {
    case 0:
      path = "/" + std::string(random.Pick(kWords)) + "/" + word;
      break;
    case 1:
      // The sum runs from 100000 to 999999, so the number has six digits in every case.
      path = "/assets/" + word + "." + std::to_string(100000 + random.Below(900000));
      break;
    case 2:
      // The month is 1 to 9, because the "0" before it is fixed text.
      path = "/wp-content/uploads/2024/0" + std::to_string(1 + random.Below(9)) + "/" + word +
             "-" + std::to_string(random.Below(2000));
      break;
    default:
      path = "/static/" + word + "/" + std::string(random.Pick(kWords)) + "_" +
             std::to_string(random.Below(100));
      break;
  }
  // Now and then a path part that generic rules name.
  if (random.Percent(6)) path += random.Pick(path_parts);
  // Added after the sampled part, so that part stays inside the path and the URL still ends like
  // its type.
  path += Extension(type, random);
  // For "xhr" and "ping" the query is certain and the Percent(20) draw is not made.
  if (type == "xhr" || type == "ping" || random.Percent(20)) {
    path += "?id=" + std::to_string(random.Below(1000000));
    if (random.Percent(30)) path += "&utm_source=feed&utm_medium=web";
    if (random.Percent(20)) path += "&cb=" + std::to_string(random.Below(99999999));
  }
  return path;
}

std::string TrackerPath(std::string_view type, Random& random) {
  static constexpr const char* kTrackerPaths[] = {
      "/tag.js", "/pixel.gif?ev=pageview&uid=", "/collect?v=2&tid=", "/sync?partner=",
      "/gtag/js?id=", "/ads/show?slot=", "/event?name=view&ts=", "/beacon?rnd=",
      "/sdk/loader.js?key=", "/impression?cid=",
  };
  std::string path = random.Pick(kTrackerPaths);
  // Only the templates that end in "=" take a value; "/tag.js" stays as it is and uses no further
  // draw.
  if (path.back() == '=') path += std::to_string(random.Below(100000000));
  return path;
}

}  // namespace

std::vector<BenchRequest> GenerateCorpus(std::string_view list_text,
                                         const CorpusOptions& options) {
  Random random(options.seed);
  std::vector<std::string> tracker_hosts, path_parts;
  SampleList(list_text, &tracker_hosts, &path_parts);

  std::vector<BenchRequest> corpus;
  corpus.reserve(options.pages * (options.requests_per_page + 1));
  for (size_t page = 0; page < options.pages; ++page) {
    const std::string site = "site" + std::to_string(page) + ".example";
    const std::string page_host = (random.Percent(70) ? "www." : "") + site;
    const std::string page_url =
        "https://" + page_host + "/" + random.Pick(kWords) + "/" +
        std::to_string(random.Below(100000)) + ".html";
    // The document is its own source, hence first-party.
    corpus.push_back({page_url, page_host, page_url, page_host, "main_frame", false});

    // Pages vary around the average size.
    const size_t count = options.requests_per_page / 2 +
                         random.Below(options.requests_per_page + 1);
    // With the default 80, count runs from 40 to 120. Counting the documents, 250 pages therefore
    // give at least 250 * 41 = 10,250 requests.
    for (size_t r = 0; r < count; ++r) {
      // Type by share.
      size_t roll = random.Below(100);
      const char* type = kTypeShares[0].type;
      int cumulative = 0;
      // Walks the running total until it passes the roll: a roll of 60 passes 34 and 58 and stops
      // at 66, "stylesheet".
      for (const TypeShare& share : kTypeShares) {
        cumulative += share.percent;
        if (static_cast<int>(roll) < cumulative) {
          type = share.type;
          break;
        }
      }
      // Host: the site itself, a shared service, or a listed third party.
      std::string host;
      std::string path;
      // Of 100 rolls, 52 go to the site itself, 28 to a shared host and 20 to a host sampled from
      // the lists.
      const size_t party_roll = random.Below(100);
      if (party_roll < 52) {
        static constexpr const char* kPrefixes[] = {"", "www.", "static.", "cdn.", "img.",
                                                    "api."};
        host = std::string(random.Pick(kPrefixes)) + site;
        path = Path(type, random, path_parts);
      } else if (party_roll < 80) {
        host = random.Pick(kSharedHosts);
        path = Path(type, random, path_parts);
      } else {
        host = random.Pick(tracker_hosts);
        path = TrackerPath(type, random);
      }
      // The string_view makes this compare characters; two plain const char pointers would compare
      // addresses.
      const std::string scheme = std::string_view(type) == "websocket" ? "wss://" : "https://";
      BenchRequest request;
      request.url = scheme + host + path;
      request.host = host;
      request.source_url = page_url;
      request.source_host = page_host;
      request.type = type;
      request.third_party = SiteOf(host) != SiteOf(page_host);
      corpus.push_back(std::move(request));
    }
  }
  return corpus;
}

namespace {

// Control characters are escaped, so no value can break the one-object-per-line form. The unsigned
// cast matters where char is signed: bytes of 0x80 and up would count as negative and be escaped,
// but now pass through unchanged.
void AppendJsonString(std::string* out, std::string_view text) {
  out->push_back('"');
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out->append("\\u00");
      out->push_back(kHex[(c >> 4) & 0xF]);
      out->push_back(kHex[c & 0xF]);
    } else {
      out->push_back(c);
    }
  }
  out->push_back('"');
}

}  // namespace

std::string CorpusToJsonLines(const std::vector<BenchRequest>& corpus) {
  std::string out;
  for (const BenchRequest& request : corpus) {
    out += "{\"url\":";
    AppendJsonString(&out, request.url);
    out += ",\"host\":";
    AppendJsonString(&out, request.host);
    out += ",\"sourceUrl\":";
    AppendJsonString(&out, request.source_url);
    out += ",\"sourceHost\":";
    AppendJsonString(&out, request.source_host);
    out += ",\"type\":";
    AppendJsonString(&out, request.type);
    // The literal also closes the object and ends its line, so the last record has a line feed
    // too, and an empty corpus gives an empty string.
    out += request.third_party ? ",\"thirdParty\":true}\n" : ",\"thirdParty\":false}\n";
  }
  return out;
}

}  // namespace adblock_bench
