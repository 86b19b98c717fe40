// The engine's record of one request to be judged. Built once per check
// from the caller's texts; matching only reads it.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_REQUEST_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_REQUEST_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/padded_text.h"
#include "components/talvex_shields/engine/tokenizer.h"

namespace adblock {

enum class RequestType : uint8_t {
  kBeacon0 = 0,  // no type text produces it; matched like kPing
  kCspReport = 1,
  kDocument = 2,
  kReserved3 = 3,
  kReserved4 = 4,
  kFont = 5,
  kImage = 6,
  kMedia = 7,
  kObject = 8,
  kOther = 9,
  kPing = 10,
  kScript = 11,
  kStylesheet = 12,
  kSubdocument = 13,
  kWebsocket = 14,
  kReserved15 = 15,
  kXmlHttpRequest = 16,
};

// The type of a request-type text (exact, case-sensitive); kOther for any
// text it does not know.
RequestType request_type_from_text(std::string_view text);

// The mask bit a request of `type` needs in a filter (the document extra
// rule for exceptions is applied by the matcher).
uint32_t request_type_mask_bit(RequestType type);

enum class Party : bool { kFirst = false, kThird = true };

// The slot of the byte pair (first, second) in a request's pair set of
// kBytePairSlots slots: the top twelve bits of the pair's 16-bit word
// (first byte low) times an odd constant, so that sixteen pairs are worked
// out from two loads with one multiply and one shift each.
inline constexpr uint32_t kBytePairSlots = 4096;
inline constexpr uint32_t kBytePairMultiplier = 0x9E37;
inline constexpr uint32_t byte_pair_slot(unsigned char first, unsigned char second) {
  const uint32_t word = static_cast<uint32_t>(first) | static_cast<uint32_t>(second) << 8;
  return ((word * kBytePairMultiplier) & 0xFFFF) >> 4;
}
static_assert(kBytePairSlots == 1 << 12, "a slot is the top 12 bits of a 16-bit product");

// The byte-pair positions a text is tested by (its first, middle and last
// pair), packed (nothing for texts shorter than two bytes).
inline std::optional<uint64_t> pack_byte_pairs(std::string_view text) {
  const size_t n = text.size();
  if (n < 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t middle = (n - 2) / 2;
  return static_cast<uint64_t>(byte_pair_slot(p[0], p[1])) |
         static_cast<uint64_t>(byte_pair_slot(p[middle], p[middle + 1])) << 12 |
         static_cast<uint64_t>(byte_pair_slot(p[n - 2], p[n - 1])) << 24;
}

struct Request {
  PaddedText url;         // exactly as given
  PaddedText url_lower;   // `url` with ASCII letters lowercased
  std::string host;
  // SeaHash of the source host and of each suffix after one of its dots
  // (longest first); empty and absent when there is no source host.
  std::vector<uint64_t> source_host_hashes;
  bool has_source_host_hashes = false;
  RequestType type = RequestType::kOther;
  bool scheme_http = false;
  bool scheme_https = false;
  bool supported = false;
  bool third_party = false;
  bool url_is_ascii = false;
  // The URL, the host, the source host and the type text are all ASCII (so
  // valid UTF-8); found by the passes that read them anyway.
  bool texts_are_ascii = false;
  uint32_t type_mask_bit = 0;  // request_type_mask_bit(type)
  // The mask gates in two words (see mask_admits_request()): a filter
  // needs every bit of `admit_all` and one of `admit_any`.
  uint32_t admit_all = 0;
  uint32_t admit_any = 0;

  // The tokens of the lowercased URL and then the fallback key 0, as
  // url_tokens() gives them; made on first use.
  std::span<const uint64_t> UrlTokens() const {
    if (!tokens_ready_) MakeUrlTokens();
    return {tokens_, token_count_};
  }

  // Which byte pairs the lowercased URL holds (hashed into 4096 slots), made
  // with the record (nearly every request is tested on them, most many
  // times): a text none of whose sampled pairs is there cannot be in the
  // URL, and needs no search. A record never made holds every pair.
  bool MayContain(std::string_view text) const {
    const std::optional<uint64_t> packed = pack_byte_pairs(text);
    return !packed || MayContainPairs(*packed);
  }
  // The same for three pair positions packed by pack_byte_pairs(). Inline:
  // a check asks it of most entries it visits.
  bool MayContainPairs(uint64_t packed) const {
    const uint8_t present = byte_pair_generation_;
    // Most texts fail on their first pair.
    for (int shift = 0; shift < 36; shift += 12) {
      if (byte_pairs_[(packed >> shift) & (kBytePairSlots - 1)] != present) return false;
    }
    return true;
  }

  // Whether a host-anchored filter whose test word is `host_test` (see
  // host_test_word()) may match this request's host: the filter's host name
  // lies in the request's host when it matches, so its sampled byte pairs
  // are the host's. The host is most often a piece of the URL, whose pairs
  // the set holds; when it is not, its pairs join the set as it is made
  // (the set then rules out a little less for every text, never more).
  bool HostMayHold(uint64_t host_test) const {
    const uint8_t present = byte_pair_generation_;
    for (int shift = 0; shift < 12 * kHostTestPairs; shift += 12) {
      if (byte_pairs_[(host_test >> shift) & (kBytePairSlots - 1)] != present) return false;
    }
    return true;
  }

  // The number of byte pairs a host test word holds.
  static constexpr int kHostTestPairs = 5;

 private:
  void MakeUrlTokens() const;
  // Makes the pair set of `url_lower`, and adds the host's pairs when the
  // URL does not show the host.
  void MakeBytePairs();
  void AddHostPairs();
  // AddHostPairs() for a host not right after the scheme (kept out of line:
  // the common path then needs no saved registers).
  [[gnu::noinline]] void AddPairsOfHostElsewhere();
  // Whether the URL holds a "*", found by the pass that lowercased it.
  bool url_has_star_ = true;
  mutable bool tokens_ready_ = false;
  mutable size_t token_count_ = 0;
  mutable uint64_t tokens_[kTokenBufferCapacity] = {};
  // A slot holds the generation of the last URL that had its pair: making
  // the set for the next URL only moves the generation on, and the slots
  // are cleared once in 255 URLs, when it wraps.
  uint8_t byte_pair_generation_ = 0;
  uint8_t byte_pairs_[kBytePairSlots] = {};
  // The source host `source_host_hashes` were made from: a page's requests
  // share it, so a recycled record hashes it once.
  std::string hashed_source_host_;
  // Whether `host` and `hashed_source_host_` are ASCII, found when they were
  // written: a recycled record tests a text only when it changes.
  bool host_is_ascii_ = true;
  bool source_host_is_ascii_ = true;
  friend void request_init(Request*, std::string_view, std::string_view, std::string_view,
                           std::string_view, Party);
};

// Fills `request` (reusing its buffers, so a recycled record allocates
// nothing in the steady state). What depends on the host or the source host
// alone is kept when they are those of the record's previous request, so
// the record's fields are for request_init() to write. The texts must not
// lie in the record's own buffers, which it rewrites. Never fails.
void request_init(Request* request, std::string_view url, std::string_view host,
                  std::string_view source_host, std::string_view type_text,
                  Party party);

// The test word HostMayHold() takes for a host-anchored filter whose host
// name is `name`: kHostTestPairs byte-pair slots of the name, 12 bits each
// from the lowest up. The first three are `pairs`, packed as
// pack_byte_pairs() packs them (any three pairs of the name, such as those
// a bucket's test picks); the others are taken a quarter and three quarters
// of the way along the name. Nothing for a name of under two bytes.
std::optional<uint64_t> host_test_word(std::string_view name, uint64_t pairs);

// A new record from the caller's texts.
Request request_new(std::string_view url, std::string_view host,
                    std::string_view source_host, std::string_view type_text,
                    Party party);

// The source-host hashes of `source_host` into `hashes` (cleared first).
void source_host_hashes(std::string_view source_host, std::vector<uint64_t>* hashes);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_REQUEST_H_
