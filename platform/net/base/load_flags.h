// Flags that change how one request is loaded, as a bit mask.
#ifndef NET_BASE_LOAD_FLAGS_H_
#define NET_BASE_LOAD_FLAGS_H_

namespace net {

enum LoadFlags {
  LOAD_NORMAL = 0,
  // Validate a cached response with the server before use.
  LOAD_VALIDATE_CACHE = 1 << 0,
  // Fetch from the network even when the cache holds a fresh response.
  LOAD_BYPASS_CACHE = 1 << 1,
  // Use a cached response without validating it.
  LOAD_SKIP_CACHE_VALIDATION = 1 << 2,
  // Answer only from the cache.
  LOAD_ONLY_FROM_CACHE = 1 << 3,
  // Neither read nor write the cache.
  LOAD_DISABLE_CACHE = 1 << 4,
  LOAD_DISABLE_CERT_NETWORK_FETCHES = 1 << 5,
  // Cookies of the response are not stored.
  LOAD_DO_NOT_SAVE_COOKIES = 1 << 6,
  LOAD_BYPASS_PROXY = 1 << 7,
  LOAD_IGNORE_LIMITS = 1 << 8,
  LOAD_DO_NOT_SEND_AUTH_DATA = 1 << 9,
  LOAD_PREFETCH = 1 << 10,
  LOAD_CAN_USE_SHARED_DICTIONARY = 1 << 11,
};

}  // namespace net

#endif  // NET_BASE_LOAD_FLAGS_H_
