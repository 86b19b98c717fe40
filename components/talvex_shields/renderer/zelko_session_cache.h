// The farbling core of a document: the secret per-site key derived from the
// browser's per-session token, the fingerprinting-protection level that
// applies to the document, and the deterministic draws every changed Web API
// makes from them. The same site in one browser session always gets the same
// draws; another site, or a new session, gets others.
//
// One per frame document, made on the first call of a changed Web API and
// kept (as the document's user data) until the document goes. Renderer main
// thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_ZELKO_SESSION_CACHE_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_ZELKO_SESSION_CACHE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/feature_list.h"
#include "base/supports_user_data.h"
#include "renderer/frame/web_api_hooks.h"
#include "components/talvex_shields/browser/farbling_generator.h"
#include "components/talvex_shields/renderer/shield_settings_agent.h"

namespace content {
class RenderFrame;
}

namespace talvex_shields {

BASE_DECLARE_FEATURE(kZelkoShowStrictFingerprintingMode);
BASE_DECLARE_FEATURE(kZelkoBlockScreenFingerprinting);

// Selects one hook's independent draw.
using DrawKey = uint64_t;
using SiteRandomEngine = zelko_shields::FarblingPRNG;

struct AudioJitterParameters {
  // From 0.99 to 1.0.
  double scale_factor = 1.0;
  uint64_t seed = 0;
  bool maximum = false;
};

class ZelkoSessionCache : public base::SupportsUserData::Data {
 public:
  // The cache of `frame`'s current document, made on first use.
  static ZelkoSessionCache& From(content::RenderFrame* frame);
  // The cache of a dedicated worker's scope (on the worker's thread): the
  // site is the worker's own origin, the level its content-settings
  // client's.
  static ZelkoSessionCache& ForWorker(content::WorkerScope* worker);
  // A cache for `domain` (a registrable domain) under `session_key` at
  // `level`, as creation makes it (tests, benchmarks).
  static std::unique_ptr<ZelkoSessionCache> CreateForSite(std::string_view domain,
                                                          uint64_t session_key,
                                                          FarblingLevel level);

  ZelkoSessionCache();
  ZelkoSessionCache(const ZelkoSessionCache&) = delete;
  ZelkoSessionCache& operator=(const ZelkoSessionCache&) = delete;
  ~ZelkoSessionCache() override;

  bool is_enabled() const { return enabled_; }
  FarblingLevel level() const { return level_; }
  // Protection applies: enabled and not off.
  bool is_protecting() const { return enabled_ && level_ != FarblingLevel::kOff; }
  const std::optional<AudioJitterParameters>& audio_parameters() const { return audio_; }

  // An engine seeded with (domain-key value XOR `key`).
  SiteRandomEngine MakeEngine(DrawKey key) const;
  // base + a memoised offset in [low, high] for `key` (0 <= low <= high <
  // 2^31); the addition wraps in 32 bits.
  int DrawInteger(DrawKey key, int base, int low, int high);
  // Flips the lowest bit of up to 512 red, green or blue bytes of the RGBA
  // buffer, chosen by a keyed hash of its content. Buffers shorter than one
  // pixel are left alone.
  void ScramblePixels(uint8_t* data, size_t size) const;
  // `length` letters and digits, fixed per seed, site and session.
  std::string MakeRandomString(std::string_view seed, unsigned length) const;
  // `user_agent` followed by 0 to 4 spaces.
  std::string PadUserAgent(std::string user_agent) const;
  // Whether a page may see the named font family; `client` is the
  // document's shield settings agent (null: none).
  bool IsFontFamilyVisible(const ShieldSettingsAgent* client, std::string_view family,
                           uint32_t family_hash) const;

  uint64_t domain_key_value() const { return domain_key_value_; }

 private:
  void DeriveKeys(std::string_view domain, uint64_t session_key);
  void SetLevel(FarblingLevel level);

  bool enabled_ = false;
  uint64_t session_key_ = 0;
  std::array<uint8_t, 32> domain_key_{};
  uint64_t domain_key_value_ = 0;
  std::map<DrawKey, int32_t> drawn_integers_;
  FarblingLevel level_ = FarblingLevel::kOff;
  std::optional<AudioJitterParameters> audio_;
};

// The shield settings agent that decides for `frame`'s document, or null
// (the browser's own pages, extension pages, "about:" pages). With
// `want_rules`, the nearest agent up the frame tree that holds the shield
// rules.
ShieldSettingsAgent* ContentSettingsClientForFrame(content::RenderFrame* frame, bool want_rules);

// The session key of a token: its leading decimal digits (0 when none;
// 2^64 - 1 on overflow).
uint64_t SessionKeyFromToken(std::string_view token);

// The token of this renderer: the browser's switch, else one drawn at random
// for this browser run (a fixed one in test runs).
std::string SessionTokenOf(content::RenderFrame* frame);

// The shift step of the farbling draws.
constexpr uint64_t ShiftStep(uint64_t v) {
  return (v >> 1) | ((v << 62) ^ ((v & 6) << 61));
}

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_ZELKO_SESSION_CACHE_H_
