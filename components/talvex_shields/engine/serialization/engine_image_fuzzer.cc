// Feeds arbitrary tables, behind a sound image header, to the engine image
// loader. It must refuse or load them without faults; a loaded engine must
// answer requests (which makes filters from the records they reach) and
// cosmetic queries, and be written again (which makes a filter of every
// record its lists hold, checking each as a request reaching it would).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "components/talvex_shields/engine/serialization/engine_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is the image after its 16-byte header, which is made to fit.
  std::vector<uint8_t> image(adblock::image::kImageHeaderSize, 0);
  image.insert(image.end(), data, data + size);
  adblock::image::write_image_header(image);

  std::unique_ptr<adblock::FilterEngine> engine =
      adblock::engine_new(adblock::ListOptimization::kOn);
  if (!adblock::ffi_engine_deserialize(engine.get(), image)) return 0;
  for (const char* url : {"https://a.example/ad.js", "http://b.example/x/banner.gif?utm=1",
                          "wss://c.example/socket"}) {
    const adblock::BridgeRequest request{.url = url,
                                         .hostname = "a.example",
                                         .source_hostname = "b.example",
                                         .request_type = "script",
                                         .party = adblock::Party::kThird};
    (void)adblock::ffi_engine_matches(engine.get(), request, adblock::MatchedRule::kNo,
                                      adblock::ForceCheckExceptions::kYes);
    adblock::BridgeRequest document = request;
    document.request_type = "main_frame";
    (void)adblock::ffi_engine_get_csp_directives(engine.get(), document);
  }
  adblock::engine_enable_tag(engine.get(), "a");
  (void)adblock::ffi_engine_url_cosmetic_resources(engine.get(), "https://www.a.example/");
  (void)adblock::ffi_engine_hidden_class_id_selectors(engine.get(), {"ad"}, {"top"}, {});
  const std::vector<uint8_t> again = adblock::ffi_engine_serialize(*engine);
  std::unique_ptr<adblock::FilterEngine> reloaded =
      adblock::engine_new(adblock::ListOptimization::kOn);
  (void)adblock::ffi_engine_deserialize(reloaded.get(), again);
  return 0;
}
