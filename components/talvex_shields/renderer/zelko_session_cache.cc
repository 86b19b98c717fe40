/*
 * Derives a pseudo-random key from the site and the browser session and uses it to vary what pages
 * can measure: integers, pixels, strings, the user agent and font visibility. From() and
 * ForWorker() find or build the cache of a document or worker; DeriveKeys() has to run before
 * SetLevel(), which computes the audio parameters from the key. Later draws depend on that key and
 * their input, so a site gets steady answers during a session while another site gets unrelated
 * ones. The level is read when the cache is built, so a changed setting shows in the next document
 * or worker.
 */
#include "components/talvex_shields/renderer/zelko_session_cache.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "base/command_line.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/talvex_shields/core/common/farbling_switches.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/web_security_policy.h"
#include "renderer/frame/render_thread.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_shields {

// While this is disabled, kMaximum is lowered to kBalanced as a cache is built; kOff stays kOff
// either way.
BASE_FEATURE(kZelkoShowStrictFingerprintingMode, "ZelkoShowStrictFingerprintingMode",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kZelkoBlockScreenFingerprinting, "ZelkoBlockScreenFingerprinting",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// Points at itself, which gives an address nothing else has. Documents and workers both use it as
// their lookup key.
const void* const kCacheKey = &kCacheKey;

// Holds 62 characters, the number MakeRandomString() takes its remainder by, so the two must
// change together. Order counts as well: position 0 is A, 26 is a and 52 is 0.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Common families of the operating systems (sorted).
constexpr const char* kFontAllowList[] = {
    "-apple-system", "academy engraved let", "al bayan", "al nile", "al tarikh",
    "american typewriter", "andale mono", "apple braille", "apple braille outline 6 dot",
    "apple braille outline 8 dot", "apple braille pinpoint 6 dot", "apple braille pinpoint 8 dot",
    "apple chancery", "apple color emoji", "apple sd gothic neo", "apple symbols", "applegothic",
    "applemyungjo", "aquakana", "arial", "arial black", "arial hebrew", "arial hebrew scholar",
    "arial narrow", "arial rounded mt bold", "arial unicode ms", "athelas", "avenir",
    "avenir black", "avenir black oblique", "avenir book", "avenir heavy", "avenir light",
    "avenir medium", "avenir next", "avenir next condensed", "avenir next condensed demi bold",
    "avenir next condensed heavy", "avenir next condensed medium",
    "avenir next condensed ultra light", "avenir next demi bold", "avenir next heavy",
    "avenir next medium", "avenir next ultra light", "ayuthaya", "baghdad", "bangla mn",
    "bangla sangam mn", "baskerville", "beirut", "big caslon", "blinkmacsystemfont", "bodoni 72",
    "bodoni 72 oldstyle", "bodoni 72 smallcaps", "bodoni ornaments", "bradley hand",
    "brush script mt", "chalkboard", "chalkboard se", "chalkduster", "charter", "charter black",
    "cochin", "comic sans ms", "copperplate", "corsiva hebrew", "courier", "courier new",
    "damascus", "decotype naskh", "devanagari mt", "devanagari sangam mn", "didot",
    "din alternate", "din condensed", "diwan kufi", "diwan thuluth", "euphemia ucas", "farah",
    "farisi", "futura", "galvji", "gb18030 bitmap", "geeza pro", "geneva", "georgia", "gill sans",
    "grantha sangam mn", "gujarati mt", "gujarati sangam mn", "gurmukhi mn", "gurmukhi mt",
    "gurmukhi sangam mn", "heiti sc", "heiti tc", "helvetica", "helvetica neue", "herculanum",
    "hiragino kaku gothic pro", "hiragino kaku gothic pro w3", "hiragino kaku gothic pro w6",
    "hiragino kaku gothic pron", "hiragino kaku gothic pron w3", "hiragino kaku gothic pron w6",
    "hiragino kaku gothic std", "hiragino kaku gothic std w8", "hiragino kaku gothic stdn",
    "hiragino kaku gothic stdn w8", "hiragino maru gothic pro", "hiragino maru gothic pro w4",
    "hiragino maru gothic pron", "hiragino maru gothic pron w4", "hiragino mincho pro",
    "hiragino mincho pro w3", "hiragino mincho pro w6", "hiragino mincho pron",
    "hiragino mincho pron w3", "hiragino mincho pron w6", "hiragino sans", "hiragino sans gb",
    "hiragino sans gb w3", "hiragino sans gb w6", "hiragino sans w0", "hiragino sans w1",
    "hiragino sans w2", "hiragino sans w3", "hiragino sans w4", "hiragino sans w5",
    "hiragino sans w6", "hiragino sans w7", "hiragino sans w8", "hiragino sans w9",
    "hoefler text", "hoefler text ornaments", "impact", "inaimathi", "iowan old style",
    "iowan old style black", "itf devanagari", "itf devanagari marathi", "kailasa", "kannada mn",
    "kannada sangam mn", "kefa", "khmer mn", "khmer sangam mn", "kohinoor bangla",
    "kohinoor devanagari", "kohinoor gujarati", "kohinoor telugu", "kokonor", "krungthep",
    "kufistandardgk", "lao mn", "lao sangam mn", "lastresort", "lucida grande", "luminari",
    "malayalam mn", "malayalam sangam mn", "marion", "marker felt", "menlo",
    "microsoft sans serif", "mishafi", "mishafi gold", "monaco", "mshtakan", "mukta mahee",
    "muna", "myanmar mn", "myanmar sangam mn", "nadeem", "new peninim mt", "noteworthy",
    "noto nastaliq urdu", "noto sans gothic", "noto sans linear a", "noto sans linear b",
    "noto sans old italic", "noto serif ahom", "noto serif balinese", "noto serif myanmar",
    "optima", "oriya mn", "oriya sangam mn", "palatino", "papyrus", "party let", "phosphate",
    "pingfang hk", "pingfang sc", "pingfang tc", "plantagenet cherokee", "pt mono", "pt sans",
    "pt sans caption", "pt sans narrow", "pt serif", "pt serif caption", "raanana", "rockwell",
    "sana", "sathu", "savoye let", "savoye let plain cc.:1.0", "savoye let plain:1.0", "seravek",
    "seravek extralight", "seravek light", "seravek medium", "shree devanagari 714",
    "signpainter", "signpainter-housescript", "silom", "sinhala mn", "sinhala sangam mn", "skia",
    "snell roundhand", "songti sc", "songti tc", "stixgeneral", "stixgeneral-bold",
    "stixgeneral-bolditalic", "stixgeneral-italic", "stixgeneral-regular", "stixintegralsd",
    "stixintegralsd-bold", "stixintegralsd-regular", "stixintegralssm", "stixintegralssm-bold",
    "stixintegralssm-regular", "stixintegralsup", "stixintegralsup-bold",
    "stixintegralsup-regular", "stixintegralsupd", "stixintegralsupd-bold",
    "stixintegralsupd-regular", "stixintegralsupsm", "stixintegralsupsm-bold",
    "stixintegralsupsm-regular", "stixnonunicode", "stixnonunicode-bold",
    "stixnonunicode-bolditalic", "stixnonunicode-italic", "stixnonunicode-regular",
    "stixsizefivesym", "stixsizefivesym-regular", "stixsizefoursym", "stixsizefoursym-bold",
    "stixsizefoursym-regular", "stixsizeonesym", "stixsizeonesym-bold", "stixsizeonesym-regular",
    "stixsizethreesym", "stixsizethreesym-bold", "stixsizethreesym-regular", "stixsizetwosym",
    "stixsizetwosym-bold", "stixsizetwosym-regular", "stixvariants", "stixvariants-bold",
    "stixvariants-regular", "stsong", "sukhumvit set", "superclarendon", "symbol", "system-ui",
    "tahoma", "tamil mn", "tamil sangam mn", "telugu mn", "telugu sangam mn", "thonburi",
    "times new roman", "trattatello", "trebuchet ms", "verdana", "waseem", "webdings",
    "wingdings", "wingdings 2", "wingdings 3", "zapf dingbats", "zapfino",
};

// Families fingerprinting scripts probe for (sorted).
constexpr const char* kProbedFonts[] = {
    "agency fb", "arabic typesetting", "arial unicode ms", "arno pro", "avantgarde bk bt",
    "bankgothic md bt", "batang", "bitstream vera sans mono", "calibri", "century",
    "century gothic", "clarendon", "eurostile", "franklin gothic", "futura bk bt", "futura md bt",
    "gill sans", "gotham", "haettenschweiler", "helv", "helvetica neue", "humanst521 bt",
    "leelawadee", "letter gothic", "levenim mt", "lucida bright", "lucida sans", "marlett",
    "meiryo ui", "menlo", "microsoft uighur", "minion pro", "monotype corsiva", "ms mincho",
    "ms outlook", "ms reference specialty", "ms ui gothic", "mt extra", "myriad pro", "pmingliu",
    "pristina", "sans-serif-thin", "scriptina", "segoe ui light", "serifa", "simhei",
    "small fonts", "staccato222 bt", "trajan pro", "univers ce 55 medium", "vrinda", "zwadobef",
};

// A binary search, so both font tables must stay in ascending byte order: an entry out of place
// can be missed without any error. The comparison is called with table entry and name in either
// order, and string_view makes it compare characters in both.
bool Contains(const char* const* begin, const char* const* end, const std::string& name) {
  return std::binary_search(begin, end, name,
                            [](const auto& a, const auto& b) { return std::string_view(a) <
                                                                      std::string_view(b); });
}

std::array<uint8_t, 8> LittleEndianBytes(uint64_t value) {
  std::array<uint8_t, 8> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Shifting fixes the byte order whatever the host's, so the HMAC keys are the same on every
    // platform: 0x0102 becomes 02 01 followed by six zero bytes.
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  }
  return bytes;
}

// Schemes whose pages get no shield decisions.
// Blank pages, extension pages and the browser's own pages (the schemes
// registered as display-isolated: "talvex", "redoze").
bool IsExcludedScheme(const url::Origin& origin) {
  return origin.scheme() == "about" || origin.scheme() == "redoze-extension" ||
         content::WebSecurityPolicy::IsDisplayIsolated(origin.scheme());
}

// The random token of this browser run when the browser gave none.
uint64_t FallbackSessionKey() {
  // Drawn on first use and kept for the life of the process. Initialization of a local static is
  // thread-safe, so frames and workers in one process agree on it.
  static const uint64_t key = base::RandUint64();
  return key;
}

}  // namespace

// Reads the leading decimal digits and stops at the first other character: "42abc" gives 42, and a
// token starting with a letter gives 0. A number too large saturates at the maximum instead of
// wrapping.
uint64_t SessionKeyFromToken(std::string_view token) {
  uint64_t value = 0;
  for (char c : token) {
    if (!base::IsAsciiDigit(c)) {
      break;
    }
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, since the product itself would wrap. At 1844674407370955161 a
    // digit 5 is accepted and gives exactly the maximum; for a digit 6 the limit drops to
    // 1844674407370955160 and the result saturates.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      return std::numeric_limits<uint64_t>::max();
    }
    value = value * 10 + digit;
  }
  return value;
}

// Tries the switch on the given command line, then the fixed token of test runs, then the random
// fallback. The test switch is looked up on the current process's command line, not on the
// argument.
std::string SessionTokenOf(const base::CommandLine& command_line) {
  if (command_line.HasSwitch(zelko_shields::kSessionTokenSwitch)) {
    return command_line.GetSwitchValueASCII(zelko_shields::kSessionTokenSwitch);
  }
  // A fixed token would make every run's farbling the same: only test runs
  // get one.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(zelko_shields::kTestTypeSwitch)) {
    return base::NumberToString(zelko_shields::kTestSessionToken);
  }
  return base::NumberToString(FallbackSessionKey());
}

// Without `want_rules` the frame's own agent is returned at once, even if null. With it, the walk
// climbs to the nearest frame whose agent has rules; if none has, the result is the top frame's
// agent, possibly null. The excluded schemes are tested for the starting frame only, not for its
// ancestors.
ShieldSettingsAgent* ContentSettingsClientForFrame(content::RenderFrame* frame, bool want_rules) {
  if (!frame || IsExcludedScheme(frame->security_origin())) {
    return nullptr;
  }
  ShieldSettingsAgent* last = nullptr;
  for (content::RenderFrame* current = frame; current; current = current->parent()) {
    ShieldSettingsAgent* agent = ShieldSettingsAgent::Get(current);
    if (!want_rules) {
      return agent;
    }
    if (agent && agent->HasShieldRules()) {
      return agent;
    }
    last = agent;
  }
  return last;
}

// static
ZelkoSessionCache& ZelkoSessionCache::From(content::RenderFrame* frame) {
  if (auto* cache =
          static_cast<ZelkoSessionCache*>(frame->document_user_data().GetUserData(kCacheKey))) {
    return *cache;
  }
  ZelkoSessionCache* raw = &frame->GetOrCreateDocumentData<ZelkoSessionCache>(kCacheKey);
  // 2.-4. The site: the top frame's registrable domain.
  const url::Origin& top = frame->top_origin();
  // The cache is already stored by now, so a document without a usable site keeps this one, with
  // no keys derived and enabled_ not set, and later calls return it unchanged.
  if (top.opaque() || top.host().empty()) {
    return *raw;
  }
  const std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      top.host(), net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    return *raw;
  }
  raw->DeriveKeys(domain, SessionKeyFromToken(SessionTokenOf(frame->render_thread()->command_line())));
  FarblingLevel level = FarblingLevel::kOff;
  if (ShieldSettingsAgent* client = ContentSettingsClientForFrame(frame, true)) {
    const FarblingLevel asked = client->GetZelkoFarblingLevel();
    level = base::FeatureList::IsEnabled(kZelkoShowStrictFingerprintingMode) ||
                    asked == FarblingLevel::kOff
                ? asked
                : FarblingLevel::kBalanced;
  }
  raw->SetLevel(level);
  // Says that the site has keys, not that anything is varied: the level may still be kOff, so code
  // using the cache has to look at both.
  raw->enabled_ = true;
  return *raw;
}

// static
ZelkoSessionCache& ZelkoSessionCache::ForWorker(content::WorkerScope* worker) {
  if (auto* cache = static_cast<ZelkoSessionCache*>(worker->GetUserData(kCacheKey))) {
    return *cache;
  }
  auto made = std::make_unique<ZelkoSessionCache>();
  ZelkoSessionCache* raw = made.get();
  worker->SetUserData(kCacheKey, std::move(made));
  // 2.-4. A worker's site is its own origin's.
  const url::Origin& origin = worker->origin();
  if (origin.opaque() || origin.host().empty()) {
    return *raw;
  }
  const std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      origin.host(), net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    return *raw;
  }
  raw->DeriveKeys(domain, SessionKeyFromToken(SessionTokenOf(worker->command_line())));
  // 7. The scope's client: none for the excluded schemes.
  FarblingLevel level = FarblingLevel::kOff;
  // The cast is unchecked, so whoever sets embedder_data() must store a
  // WorkerContentSettingsClient or null. There is no parent chain to climb as for frames: this one
  // client decides, and without it the level stays kOff.
  auto* client = static_cast<WorkerContentSettingsClient*>(worker->embedder_data());
  if (client && !IsExcludedScheme(origin)) {
    const FarblingLevel asked = client->GetZelkoFarblingLevel();
    level = base::FeatureList::IsEnabled(kZelkoShowStrictFingerprintingMode) ||
                    asked == FarblingLevel::kOff
                ? asked
                : FarblingLevel::kBalanced;
  }
  raw->SetLevel(level);
  raw->enabled_ = true;
  return *raw;
}

// static
std::unique_ptr<ZelkoSessionCache> ZelkoSessionCache::CreateForSite(std::string_view domain,
                                                                    uint64_t session_key,
                                                                    FarblingLevel level) {
  // Stored nowhere: the caller owns the result, and each call starts with no remembered draws. The
  // domain is used as given, with no reduction to its registrable part.
  auto cache = std::make_unique<ZelkoSessionCache>();
  cache->DeriveKeys(domain, session_key);
  cache->SetLevel(level);
  cache->enabled_ = true;
  return cache;
}

ZelkoSessionCache::ZelkoSessionCache() = default;

ZelkoSessionCache::~ZelkoSessionCache() {
  // A plain memset just before the memory is released could be optimized away; OPENSSL_cleanse()
  // is not.
  OPENSSL_cleanse(domain_key_.data(), domain_key_.size());
}

// The session key's 8 bytes key an HMAC over the domain, so a new session gives a site a new key.
// The full digest later keys MakeRandomString(), while the word taken from it seeds the engines
// and the audio jitter. Integers already drawn are not cleared, so this belongs before the first
// draw.
void ZelkoSessionCache::DeriveKeys(std::string_view domain, uint64_t session_key) {
  session_key_ = session_key;
  const std::array<uint8_t, 8> key = LittleEndianBytes(session_key);
  domain_key_ = zelko_shields::FarblingHmacSha256(key.data(), key.size(), domain);
  domain_key_value_ = zelko_shields::FirstWordOf(domain_key_);
}

void ZelkoSessionCache::SetLevel(FarblingLevel level) {
  level_ = level;
  if (level == FarblingLevel::kOff) {
    audio_.reset();
    return;
  }
  // The factor maps the key value onto 0.99 to about 1.0: a value of 2^63 scales to 0.5, a
  // hundredth of that is 0.005, and the result is 0.995. Regrouping the terms could round the last
  // bits differently.
  AudioJitterParameters audio;
  // In exactly this order, in double precision.
  audio.scale_factor = 0.99 + (static_cast<double>(domain_key_value_) * 0x1p-64) / 100;
  audio.seed = domain_key_value_;
  audio.maximum = level == FarblingLevel::kMaximum;
  audio_ = audio;
}

SiteRandomEngine ZelkoSessionCache::MakeEngine(DrawKey key) const {
  // The XOR gives each key its own seed, and key 0 leaves the site's value as it is. The engine is
  // new on every call, so its sequence starts over; the user agent padding and the font draw both
  // use key 0 and read the same sequence.
  return SiteRandomEngine(domain_key_value_ ^ key);
}

// Draws once per key and remembers the offset without `base`. Later calls ignore `low` and `high`,
// so a key should keep to one range; `base` may change while the offset stays.
int ZelkoSessionCache::DrawInteger(DrawKey key, int base, int low, int high) {
  auto it = drawn_integers_.find(key);
  if (it == drawn_integers_.end()) {
    SiteRandomEngine engine = MakeEngine(key);
    const uint64_t r = engine();
    // `high` must not be below `low`: one less would make the span 0 and the remainder a division
    // by zero. With -2 and 2 the span is 5; if r % 5 is 4, the stored offset is 2, and a base of
    // 1080 returns 1082.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high - low + 1));
    const int32_t stored = static_cast<int32_t>(low + static_cast<int64_t>(r % span));
    it = drawn_integers_.emplace(key, stored).first;
  }
  // Added as unsigned, because a signed sum past the int range would be undefined behavior.
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(it->second) +
                                               static_cast<uint32_t>(base)));
}

void ZelkoSessionCache::ScramblePixels(uint8_t* data, size_t size) const {
  // 1. Nothing to change, or no whole pixel to change (the index below
  // would divide by zero pixels).
  if (!data || size < 4) {
    return;
  }
  const std::array<uint8_t, 8> key = LittleEndianBytes(domain_key_value_ ^ session_key_);
  // Taken before the first write, because it covers the unaltered pixels: equal pictures on one
  // site are changed alike. A second pass over the same buffer hashes the altered data, so it does
  // not simply undo the first.
  const std::array<uint8_t, 32> digest = zelko_shields::FarblingHmacSha256(
      key.data(), key.size(), std::string_view(reinterpret_cast<const char*>(data), size));
  uint64_t v = zelko_shields::FirstWordOf(digest);
  const uint64_t pixels = size / 4;
  for (size_t i = 0; i < digest.size(); ++i) {
    uint8_t b = 0;
    for (int j = 0; j < 16; ++j) {
      // Eight shifts use up a byte, so it is loaded again halfway. Each of the 32 digest bytes is
      // applied twice, 512 steps in all.
      if (j == 0 || j == 8) {
        b = digest[i];
      }
      // Picks one of a pixel's first three bytes, never the fourth. With 4 pixels and v = 10 the
      // index is 4 * 2 + 1 = 9; the highest possible, 4 * (pixels - 1) + 2, is still inside the
      // buffer.
      const uint64_t index = 4 * (v % pixels) + (v % 3);
      // A set bit turns 200 into 201 or 201 into 200, and a clear one changes nothing. Two set
      // bits that land on the same byte cancel out.
      data[index] ^= b & 1;
      b >>= 1;
      v = ShiftStep(v);
    }
  }
}

// The length is not part of the hash: for one seed, a shorter string is the beginning of a longer
// one, and length 0 gives an empty string.
std::string ZelkoSessionCache::MakeRandomString(std::string_view seed, unsigned length) const {
  const std::array<uint8_t, 32> digest =
      zelko_shields::FarblingHmacSha256(domain_key_.data(), domain_key_.size(), seed);
  uint64_t v = zelko_shields::FirstWordOf(digest);
  std::string value;
  value.reserve(length);
  for (unsigned i = 0; i < length; ++i) {
    value.push_back(kAlphabet[v % 62]);
    v = ShiftStep(v);
  }
  return value;
}

std::string ZelkoSessionCache::PadUserAgent(std::string user_agent) const {
  SiteRandomEngine engine = MakeEngine(0);
  // Adds zero to four trailing spaces. The count comes from the first draw of a new engine, so it
  // is the same at every call for one site.
  user_agent.append(engine() % 5, ' ');
  return user_agent;
}

bool ZelkoSessionCache::IsFontFamilyVisible(const ShieldSettingsAgent* client,
                                            std::string_view family,
                                            uint32_t family_hash) const {
  if (!client || !enabled_ || !client->IsLanguageFarblingEnabled() ||
      level_ == FarblingLevel::kOff) {
    return true;
  }
  const std::string name = base::ToLowerASCII(family);
  // Checked before the probed list because some names are in both, such as menlo and gill sans;
  // these stay visible on every site.
  if (Contains(std::begin(kFontAllowList), std::end(kFontAllowList), name)) {
    return true;
  }
  // A family in neither table is hidden without a draw.
  if (!Contains(std::begin(kProbedFonts), std::end(kProbedFonts), name)) {
    return false;
  }
  // 5. About one site in twenty sees each probed family.
  SiteRandomEngine engine = MakeEngine(0);
  // The low four hash bits choose which of the first 16 draws decides: a hash of 0x2B skips 11 and
  // uses the twelfth. Probed families with equal low bits therefore get the same answer on a site,
  // and asking again does not change it.
  engine.discard(family_hash & 15);
  return engine() % 20 == 0;
}

}  // namespace talvex_shields
