// The kinds of per-site settings. The numbers are stored nowhere (stored
// settings are keyed by the registered names) but are shared by every part
// of the browser that names a type, so they never change.
//
// Only the platform's types that something registers are listed; the gaps
// are types this stand-in does not carry. Numbers 109 and up are the
// embedding product's own types, registered by the product.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_TYPES_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_TYPES_H_

#include <cstdint>

enum class ContentSettingsType : int32_t {
  // Not a type: "the default" where a type is optional.
  DEFAULT = -1,

  COOKIES = 0,
  IMAGES = 1,
  JAVASCRIPT = 2,
  POPUPS = 3,
  GEOLOCATION = 4,
  NOTIFICATIONS = 5,
  MEDIASTREAM_MIC = 12,
  MEDIASTREAM_CAMERA = 13,
  BACKGROUND_SYNC = 21,
  AUTOPLAY = 22,
  SENSORS = 32,
  IDLE_DETECTION = 38,
  STORAGE_ACCESS = 57,
  // A website setting (no content-setting value): plain HTTP was allowed on
  // a host after an HTTPS upgrade failed.
  HTTP_ALLOWED = 68,
  // Website settings: safe browsing's cached verdicts per host, of its
  // real-time URL lookups and of its password protection.
  SAFE_BROWSING_URL_CHECK_DATA = 69,
  PASSWORD_PROTECTION = 70,
  TOP_LEVEL_STORAGE_ACCESS = 81,
  TRACKING_PROTECTION = 108,

  // The product's types.
  ZELKO_ADS = 109,
  ZELKO_COSMETIC_FILTERING = 110,
  ZELKO_TRACKERS = 111,
  ZELKO_HTTP_UPGRADABLE_RESOURCES = 112,
  ZELKO_FINGERPRINTING_V2 = 113,
  ZELKO_SHIELDS = 114,
  ZELKO_REFERRERS = 115,
  ZELKO_COOKIES = 116,
  ZELKO_SKIMVIEW = 117,
  ZELKO_ETHEREUM = 118,
  ZELKO_SOLANA = 119,
  ZELKO_ROZIDO_SIGN_IN = 120,
  ZELKO_HTTPS_UPGRADE = 121,
  ZELKO_REMEMBER_1P_STORAGE = 122,
  ZELKO_LOCALHOST_ACCESS = 123,

  NUM_TYPES = 124,
};

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_TYPES_H_
