// Feeds arbitrary bytes, behind a valid header, to the serialized engine
// loader. It must refuse or load them without faults; a loaded engine must
// answer a request and a cosmetic query.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> buffer;
  // Half the inputs are taken as whole buffers, header included.
  if (size > 0 && (data[0] & 1)) {
    buffer.assign(data + 1, data + size);
  } else {
    buffer = {0xD1, 0xD9, 0x3A, 0xAF, 0x00};
    if (size > 0) buffer.insert(buffer.end(), data + 1, data + size);
  }
  std::unique_ptr<adblock::FilterEngine> engine =
      adblock::engine_new(adblock::ListOptimization::kOn);
  if (!adblock::ffi_engine_deserialize(engine.get(), buffer)) return 0;
  (void)adblock::ffi_engine_matches(engine.get(),
                                    {.url = "https://a.example/ad.js",
                                     .hostname = "a.example",
                                     .source_hostname = "b.example",
                                     .request_type = "script",
                                     .party = adblock::Party::kThird},
                                    adblock::MatchedRule::kNo,
                                    adblock::ForceCheckExceptions::kNo);
  (void)adblock::ffi_engine_url_cosmetic_resources(engine.get(),
                                                   "https://www.a.example/");
  (void)adblock::ffi_engine_hidden_class_id_selectors(engine.get(), {"ad"},
                                                      {"top"}, {});
  return 0;
}
