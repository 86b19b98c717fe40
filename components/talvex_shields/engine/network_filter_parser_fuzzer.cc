// Feeds arbitrary bytes to the line parsers, the way a filter list's lines
// reach them: whole lists through parse_filters (adblock and hosts syntax)
// and single lines through parse_network_filter; the filters a list yields
// then go into a blocker that checks a few requests, so the matcher, the
// expressions and the index see hostile filters too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/resources.h"
#include "components/talvex_shields/engine/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Callers refuse text that is not UTF-8 before parsing.
  if (adblock::validate_utf8(text)) return 0;
  (void)adblock::parse_network_filter(text, adblock::LineRetention::kKeep);
  for (uint8_t syntax : {0, 1}) {
    adblock::FilterCollection collection;
    adblock::ParseStats stats;
    adblock::LineParseOptions options;
    options.list_syntax = syntax;
    adblock::parse_filters(&collection, text, options, &stats);
    if (collection.network_filters.size() > 64) continue;
    adblock::NetworkBlocker blocker(std::move(collection.network_filters),
                                    syntax ? adblock::ListOptimization::kOff
                                           : adblock::ListOptimization::kOn);
    blocker.SetEnabledTags({"t", "x"});
    adblock::ResourceStorage resources;
    static const char* const kUrls[][3] = {
        {"https://ads.example.com/banner/ad.js?utm_source=a&x=1#f", "ads.example.com",
         "script"},
        {"http://a.b.example.net/x^y*z/\xC3\xA9/img.png", "a.b.example.net", "image"},
        {"wss://sock.example.org:8443/s?q", "sock.example.org", "main_frame"},
    };
    for (const auto& url : kUrls) {
      adblock::Request request =
          adblock::request_new(url[0], url[1], "page.example.com", url[2], adblock::Party::kThird);
      (void)blocker.CheckNetworkRequest(request, resources, adblock::MatchedRule::kNo,
                                        adblock::ForceCheckExceptions::kYes);
      (void)blocker.CollectCspDirectives(request);
    }
  }
  return 0;
}
