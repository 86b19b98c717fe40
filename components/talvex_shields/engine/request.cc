/*
 * Turns the caller's texts for one request into the record that matching reads. request_init()
 * lowercases the URL, redoes host and source-host work only when those texts changed, settles type
 * and scheme, and packs them with the party into the two mask words. The set of byte pairs comes
 * last: MakeBytePairs() moves the generation on and marks the URL's pairs, and only then can
 * AddHostPairs() add the host's under the same generation. URL tokens are left for the first
 * UrlTokens() call. host_test_word() works on the filter's side and must pick slots with the same
 * byte_pair_slot() the set is made with.
 */
#include "components/talvex_shields/engine/request.h"

#include <algorithm>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

// The length picks the candidates, so most unknown texts cost few comparisons or none: a text of
// seven bytes finds an empty run and is kOther at once.
RequestType request_type_from_text(std::string_view text) {
  struct Entry {
    std::string_view text;
    RequestType type;
  };
  static constexpr Entry kTypes[] = {
      {"xhr", RequestType::kXmlHttpRequest},
      {"xmlhttprequest", RequestType::kXmlHttpRequest},
      {"font", RequestType::kFont},
      {"ping", RequestType::kPing},
      {"beacon", RequestType::kPing},
      {"image", RequestType::kImage},
      {"imageset", RequestType::kImage},
      {"media", RequestType::kMedia},
      {"object", RequestType::kObject},
      {"object_subrequest", RequestType::kObject},
      {"script", RequestType::kScript},
      {"document", RequestType::kDocument},
      {"main_frame", RequestType::kDocument},
      {"sub_frame", RequestType::kSubdocument},
      {"subdocument", RequestType::kSubdocument},
      {"websocket", RequestType::kWebsocket},
      {"csp_report", RequestType::kCspReport},
      {"stylesheet", RequestType::kStylesheet},
  };
  // The texts of each length, as a run of kTypes sorted by length (made
  // once): a text is compared only with those of its own length. Up to
  // sixteen bytes a text is compared as two words, its first and its last
  // eight bytes (zero-padded below eight).
  static constexpr size_t kLongest = 17;
  // From eight to sixteen bytes, head and tail overlap or meet, so between them they cover the
  // whole text: "websocket" gives "websocke" and "ebsocket". Equal words in a run of one length
  // therefore mean equal texts. Below eight bytes head holds everything and tail stays 0.
  struct Sorted {
    std::string_view text;
    RequestType type;
    uint64_t head = 0;
    uint64_t tail = 0;
  };
  // The texts of length n are sorted[begin[n]] up to, but not including, sorted[begin[n + 1]].
  // With one text of three bytes and two of four, begin[5] is 3 and begin[6] is 5, the run of
  // "image" and "media". The last element of begin closes the run of kLongest.
  struct Runs {
    Sorted sorted[std::size(kTypes)];
    uint8_t begin[kLongest + 2] = {};
  };
  // Puts the first byte lowest, whatever the machine's byte order: "xhr" becomes 0x726878. The
  // words loaded at run time must have this same layout to compare equal.
  static constexpr auto kWordAt = [](std::string_view text, size_t at) {
    uint64_t word = 0;
    for (size_t i = 0; i < 8 && at + i < text.size(); ++i) {
      word |= static_cast<uint64_t>(static_cast<unsigned char>(text[at + i])) << (8 * i);
    }
    return word;
  };
  // Only lengths up to kLongest are gathered. A longer text added to kTypes would be left out
  // without an error, so kLongest has to grow with it.
  static constexpr Runs kRuns = [] {
    Runs runs{};
    size_t next = 0;
    for (size_t length = 0; length <= kLongest; ++length) {
      runs.begin[length] = static_cast<uint8_t>(next);
      for (const Entry& entry : kTypes) {
        if (entry.text.size() != length) continue;
        runs.sorted[next++] = {entry.text, entry.type, kWordAt(entry.text, 0),
                               length >= 8 ? kWordAt(entry.text, length - 8) : 0};
      }
    }
    runs.begin[kLongest + 1] = static_cast<uint8_t>(next);
    return runs;
  }();
  const size_t n = text.size();
  // This also bounds the index: begin[n + 1] exists only for n up to kLongest.
  if (n == 0 || n > kLongest) return RequestType::kOther;
  const size_t begin = kRuns.begin[n];
  const size_t end = kRuns.begin[n + 1];
  // At seventeen bytes the first and last eight leave the byte at index 8 unread, so these texts
  // are compared whole.
  if (n > 16) {
    for (size_t i = begin; i < end; ++i) {
      if (kRuns.sorted[i].text == text) return kRuns.sorted[i].type;
    }
    return RequestType::kOther;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  uint64_t head;
  uint64_t tail = 0;
  if (n >= 8) {
    __builtin_memcpy(&head, p, 8);
    __builtin_memcpy(&tail, p + n - 8, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The table's words have the first byte lowest, so a big-endian load is turned round.
    head = __builtin_bswap64(head);
    tail = __builtin_bswap64(tail);
#endif
  } else {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Here n is 1 to 7, and an eight-byte load could run past the end of the text. The result has
    // to equal kWordAt(text, 0), which the table was made with.
    head = seahash_internal::ReadShort(p, n);
#else
    head = kWordAt(text, 0);
#endif
  }
  for (size_t i = begin; i < end; ++i) {
    if (kRuns.sorted[i].head == head && kRuns.sorted[i].tail == tail) {
      return kRuns.sorted[i].type;
    }
  }
  return RequestType::kOther;
}

// Several types share a bit: kBeacon0 goes with kPing, and the reserved values go with kOther.
// There is no default label, so a compiler that checks enum switches can point out a type added
// without a case; the return at the end takes values outside the enumerators.
uint32_t request_type_mask_bit(RequestType type) {
  switch (type) {
    case RequestType::kBeacon0:
    case RequestType::kPing:
      return mask::kTypePing;
    case RequestType::kCspReport:
      return mask::kTypeCspReport;
    case RequestType::kDocument:
      return mask::kTypeDocument;
    case RequestType::kReserved3:
    case RequestType::kReserved4:
    case RequestType::kOther:
    case RequestType::kReserved15:
      return mask::kTypeOther;
    case RequestType::kFont:
      return mask::kTypeFont;
    case RequestType::kImage:
      return mask::kTypeImage;
    case RequestType::kMedia:
      return mask::kTypeMedia;
    case RequestType::kObject:
      return mask::kTypeObject;
    case RequestType::kScript:
      return mask::kTypeScript;
    case RequestType::kStylesheet:
      return mask::kTypeStylesheet;
    case RequestType::kSubdocument:
      return mask::kTypeSubdocument;
    case RequestType::kWebsocket:
      return mask::kTypeWebsocket;
    case RequestType::kXmlHttpRequest:
      return mask::kTypeXhr;
  }
  return mask::kTypeOther;
}

// For "a.b.com" the hashes are those of "a.b.com", "b.com" and "com", in that order. The loop
// stops before the last byte, so a trailing dot adds no hash of an empty suffix.
void source_host_hashes(std::string_view source_host, std::vector<uint64_t>* hashes) {
  hashes->clear();
  if (source_host.empty()) return;
  hashes->push_back(seahash(source_host));
  for (size_t i = 0; i + 1 < source_host.size(); ++i) {
    if (source_host[i] == '.') hashes->push_back(seahash(source_host.substr(i + 1)));
  }
}

// Const, yet it writes: the token fields are mutable, and the first UrlTokens() call after
// request_init() fills them from url_lower. Later calls reuse them until the next request_init()
// clears the flag.
void Request::MakeUrlTokens() const {
  token_count_ = url_tokens(url_lower, {.is_ascii = url_is_ascii, .has_star = url_has_star_},
                            tokens_);
  tokens_ready_ = true;
}

// Moving the generation on empties the set without touching its slots. After 255 the counter wraps
// to 0, and the slots must then be cleared, or marks left from earlier rounds would count as
// present again. Generation 0 itself is skipped because cleared slots hold 0 and would all seem
// present.
void Request::MakeBytePairs() {
  if (++byte_pair_generation_ == 0) {
    std::fill(std::begin(byte_pairs_), std::end(byte_pairs_), 0);
    byte_pair_generation_ = 1;
  }
  const uint8_t present = byte_pair_generation_;
  const auto* p = reinterpret_cast<const unsigned char*>(url_lower.data());
  const size_t n = url_lower.size();
  uint8_t* const slots = byte_pairs_;
  // A URL this short has no pairs. The generation has already moved on, so the previous URL's
  // pairs are gone all the same.
  if (n < 2) return;
  const size_t pairs = n - 1;
#if defined(__SSE2__)
  // Sixteen pairs at a time, from two loads a byte apart read as 16-bit
  // lanes: the load at `at` holds the pairs starting at even offsets (first
  // byte low, second high, as byte_pair_slot() reads a pair), the load at
  // `at + 1` those at odd offsets. The last block may read into the zero
  // padding after the URL: only the lanes of the URL's own pairs are
  // stored, so the padding's pairs never join the set.
  static_assert(PaddedText::kPadding >= 17, "a block reads 17 bytes");
  const __m128i multiplier = _mm_set1_epi16(static_cast<short>(kBytePairMultiplier));
  // The multiply keeps the low 16 bits of each product and the logical shift drops four of them,
  // so a lane ends up between 0 and 4095 and is a valid slot index.
  auto slots_of = [&](const unsigned char* at) __attribute__((always_inline)) {
    const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_srli_epi16(_mm_mullo_epi16(lanes, multiplier), 4);
  };
  size_t i = 0;
  // A full block reads bytes i to i + 16, and i + 16 <= pairs keeps the last of them inside the
  // URL. A URL of 20 bytes has 19 pairs: one full block, then three pairs for the code below.
  for (; i + 16 <= pairs; i += 16) {
    const __m128i even = slots_of(p + i);
    const __m128i odd = slots_of(p + i + 1);
    slots[_mm_extract_epi16(even, 0)] = present;
    slots[_mm_extract_epi16(odd, 0)] = present;
    slots[_mm_extract_epi16(even, 1)] = present;
    slots[_mm_extract_epi16(odd, 1)] = present;
    slots[_mm_extract_epi16(even, 2)] = present;
    slots[_mm_extract_epi16(odd, 2)] = present;
    slots[_mm_extract_epi16(even, 3)] = present;
    slots[_mm_extract_epi16(odd, 3)] = present;
    slots[_mm_extract_epi16(even, 4)] = present;
    slots[_mm_extract_epi16(odd, 4)] = present;
    slots[_mm_extract_epi16(even, 5)] = present;
    slots[_mm_extract_epi16(odd, 5)] = present;
    slots[_mm_extract_epi16(even, 6)] = present;
    slots[_mm_extract_epi16(odd, 6)] = present;
    slots[_mm_extract_epi16(even, 7)] = present;
    slots[_mm_extract_epi16(odd, 7)] = present;
  }
  if (i < pairs) {
    const __m128i even = slots_of(p + i);
    const __m128i odd = slots_of(p + i + 1);
    // The pairs left, 1 to 15: the last ones first, falling through.
    switch (pairs - i) {
      // With three pairs left, case 3 stores even lane 1 (the third pair), case 2 odd lane 0 (the
      // second) and the default even lane 0 (the first). The default is the case of one pair, as
      // zero never gets here.
      case 15: slots[_mm_extract_epi16(even, 7)] = present; [[fallthrough]];
      case 14: slots[_mm_extract_epi16(odd, 6)] = present; [[fallthrough]];
      case 13: slots[_mm_extract_epi16(even, 6)] = present; [[fallthrough]];
      case 12: slots[_mm_extract_epi16(odd, 5)] = present; [[fallthrough]];
      case 11: slots[_mm_extract_epi16(even, 5)] = present; [[fallthrough]];
      case 10: slots[_mm_extract_epi16(odd, 4)] = present; [[fallthrough]];
      case 9: slots[_mm_extract_epi16(even, 4)] = present; [[fallthrough]];
      case 8: slots[_mm_extract_epi16(odd, 3)] = present; [[fallthrough]];
      case 7: slots[_mm_extract_epi16(even, 3)] = present; [[fallthrough]];
      case 6: slots[_mm_extract_epi16(odd, 2)] = present; [[fallthrough]];
      case 5: slots[_mm_extract_epi16(even, 2)] = present; [[fallthrough]];
      case 4: slots[_mm_extract_epi16(odd, 1)] = present; [[fallthrough]];
      case 3: slots[_mm_extract_epi16(even, 1)] = present; [[fallthrough]];
      case 2: slots[_mm_extract_epi16(odd, 0)] = present; [[fallthrough]];
      default: slots[_mm_extract_epi16(even, 0)] = present;
    }
  }
#else
  for (size_t i = 0; i < pairs; ++i) slots[byte_pair_slot(p[i], p[i + 1])] = present;
#endif
}

// For "example.com" the last pair starts at 9, so the two added pairs start at 2 ("am") and 7
// (".c"). They fill bits 36 to 47 and 48 to 59, above the three slots kept from `pairs`. A name of
// two bytes gives its one pair both times.
std::optional<uint64_t> host_test_word(std::string_view name, uint64_t pairs) {
  if (name.size() < 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const size_t last = name.size() - 2;  // where the last pair starts
  uint64_t word = pairs & ((uint64_t{1} << 36) - 1);
  int shift = 36;
  for (const size_t at : {last / 4, last - last / 4}) {
    word |= static_cast<uint64_t>(byte_pair_slot(p[at], p[at + 1])) << shift;
    shift += 12;
  }
  return word;
}

void Request::AddHostPairs() {
  // Most URLs hold their host right after "https://" or "http://": their
  // pairs are the host's.
  const std::string_view url(url_lower);
  // Every scheme but http is tried at offset 8. For a ws: or wss: URL that guess usually misses,
  // which costs only the search in AddPairsOfHostElsewhere(). The size test comes first so that
  // the comparison stays inside the URL.
  const size_t after_scheme = scheme_http ? 7 : 8;
  if (url.size() < after_scheme + host.size() ||
      !same_bytes(url.data() + after_scheme, host.data(), host.size())) {
    AddPairsOfHostElsewhere();
  }
}

void Request::AddPairsOfHostElsewhere() {
  // Found anywhere in the URL, the host has its pairs in the set already. An empty host is always
  // found and adds nothing.
  if (std::string_view(url_lower).find(host) != std::string_view::npos) return;
  const uint8_t present = byte_pair_generation_;
  const auto* p = reinterpret_cast<const unsigned char*>(host.data());
  for (size_t i = 0; i + 1 < host.size(); ++i) {
    byte_pairs_[byte_pair_slot(p[i], p[i + 1])] = present;
  }
}

void request_init(Request* request, std::string_view url, std::string_view host,
                  std::string_view source_host, std::string_view type_text,
                  Party party) {
  // Tokens of the record's previous URL are stale from here on.
  request->tokens_ready_ = false;
  // The URL as given and lowercased, in one pass.
  const LowercasedUrlFacts facts = ascii_lowercase_and_copy(
      url, request->url_lower.Resize(url.size()), request->url.Resize(url.size()));
  request->url_is_ascii = facts.is_ascii;
  request->url_has_star_ = facts.has_star;
  if (!same_text(host, request->host)) {
    // Appended to the cleared text: a plain copy into the kept buffer.
    request->host.clear();
    request->host.append(host);
    request->host_is_ascii_ = is_ascii(request->host);
  }
  // The second test remakes the hashes when the vector's being empty does not fit the source host,
  // even if the text is the same as last time.
  if (!same_text(source_host, request->hashed_source_host_) ||
      request->source_host_hashes.empty() != source_host.empty()) {
    source_host_hashes(source_host, &request->source_host_hashes);
    request->hashed_source_host_.assign(source_host);
    request->source_host_is_ascii_ = is_ascii(request->hashed_source_host_);
  }
  request->has_source_host_hashes = !source_host.empty();
  request->third_party = party == Party::kThird;
  request->type = request_type_from_text(type_text);
  // Every type text the table knows is ASCII; the three flags combine
  // without branches.
  request->texts_are_ascii =
      (request->url_is_ascii & request->host_is_ascii_ & request->source_host_is_ascii_) &&
      (request->type != RequestType::kOther || is_ascii(type_text));

  // The scheme is the text before the first ":"; it is compared exactly.
  // Most URLs start with one of the two web schemes: no search for those.
  size_t colon;
  if (url.starts_with("https:")) {
    colon = 5;
  } else if (url.starts_with("http:")) {
    colon = 4;
  } else {
    colon = url.find(':');
  }
  const std::string_view scheme =
      colon == std::string_view::npos ? std::string_view() : url.substr(0, colon);
  request->scheme_http = false;
  request->scheme_https = false;
  request->supported = true;
  // A URL without a colon counts as https and as supported.
  if (colon == std::string_view::npos) {
    request->scheme_https = true;
  } else if (scheme == "http") {
    request->scheme_http = true;
  } else if (scheme == "https") {
    request->scheme_https = true;
  } else if (scheme == "ws" || scheme == "wss") {
    request->type = RequestType::kWebsocket;
  } else {
    request->supported = false;
  }
  // Worked out only now, because a ws: or wss: scheme has just replaced the type taken from the
  // text. The ASCII test above had to come before that: it relies on kOther to spot a type text
  // the table does not know.
  request->type_mask_bit = request_type_mask_bit(request->type);
  // The scheme's bit and the party's bit; the type's bit, or for a
  // document the exception bit instead.
  request->admit_all = (request->scheme_https ? mask::kSchemeHttps : 0) |
                       (request->scheme_http ? mask::kSchemeHttp : 0) |
                       (request->third_party ? mask::kThirdParty : mask::kFirstParty);
  request->admit_any = request->type_mask_bit |
                       (request->type == RequestType::kDocument ? mask::kException : 0);
  request->MakeBytePairs();
  request->AddHostPairs();
}

// A new record has no earlier host or source host to keep, so all work is done afresh; callers
// that judge many requests save it by passing one record to request_init() again.
Request request_new(std::string_view url, std::string_view host,
                    std::string_view source_host, std::string_view type_text,
                    Party party) {
  Request request;
  request_init(&request, url, host, source_host, type_text, party);
  return request;
}

}  // namespace adblock
