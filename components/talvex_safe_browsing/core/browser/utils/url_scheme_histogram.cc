/*
 * Turns a URL's scheme into a fixed small number through a lookup table and records that number in
 * an exact linear histogram under the name the caller passes.
 */
#include "components/talvex_safe_browsing/core/browser/utils/url_scheme_histogram.h"

#include <map>
#include <string>

#include "base/metrics/histogram_functions.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {
namespace {

// The highest number in SchemeTable. A scheme added above it needs this raised too, or its samples
// land in the overflow bucket.
constexpr int kMaxValue = 34;

const std::map<std::string, int, std::less<>>& SchemeTable() {
  // Built once; a function-local static is initialised thread-safely.
  static const auto* table = new std::map<std::string, int, std::less<>>{
      {"about", 1},        {"blob", 2},
      {"content", 3},      {"cid", 4},
      {"data", 5},         {"file", 6},
      {"filesystem", 7},   {"ftp", 8},
      {"http", 9},         {"https", 10},
      {"javascript", 11},  {"mailto", 12},
      {"tel", 14},         {"urn", 15},
      {"uuid-in-package", 16}, {"webcal", 17},
      {"ws", 18},          {"wss", 19},
      {"isolated-app", 20}, {"redoze-native", 21},
      {"redoze-search", 22}, {"devtools", 23},
      {"redoze-error", 24}, {"redoze", 25},
      {"redoze-untrusted", 26}, {"view-source", 28},
      {"externalfile", 29}, {"android-app", 30},
      {"rozidoredoze", 31}, {"android-webview-video-poster", 32},
      {"redoze-distiller", 33}, {"redoze-extension", 34},
  };
  // The table is never deleted, so no destructor runs at exit and the reference stays valid.
  return *table;
}

}  // namespace

int UrlSchemeValue(const GURL& url) {
  auto it = SchemeTable().find(url.scheme());
  return it == SchemeTable().end() ? 0 : it->second;
}

void RecordUrlSchemeHistogram(const GURL& url, std::string_view histogram_name) {
  // The bound is exclusive: 35 gives each value from 0 to 34 its own bucket.
  base::UmaHistogramExactLinear(std::string(histogram_name), UrlSchemeValue(url), kMaxValue + 1);
}

}  // namespace talvex_safe_browsing
