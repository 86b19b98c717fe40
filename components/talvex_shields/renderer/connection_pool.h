// The renderer's count of long-lived connections (WebSockets and event
// streams) per site and kind, which keeps a page from filling the
// browser's pool of such connections and timing when a slot frees up (a
// way to watch other sites' activity). One per renderer process, shared by
// every renderer thread; every access holds its lock.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_CONNECTION_POOL_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_CONNECTION_POOL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/feature_list.h"
#include "renderer/frame/web_api_hooks.h"
#include "url/origin.h"

namespace content {
class RenderFrame;
}

namespace talvex_shields {

BASE_DECLARE_FEATURE(kRestrictWebSocketsPool);
BASE_DECLARE_FEATURE(kRestrictEventSourcePool);

class ConnectionPool {
 public:
  static constexpr int32_t kWebSocketLimit = 30;
  static constexpr int32_t kEventSourceLimit = 250;

  static ConnectionPool& Get();

  ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  ~ConnectionPool();

  // The key of a site's connections of `kind`: the kind's digit, then the
  // site origin's registrable domain (private registries included), or its
  // host when it has none. An opaque origin counts as its precursor.
  static std::string KeyFor(content::ConnectionKind kind, const url::Origin& site);

  // A slot for one more connection of `kind` to `site`, or null when the
  // site has as many as the kind allows.
  std::unique_ptr<content::ConnectionSlot> Acquire(content::ConnectionKind kind,
                                                   const url::Origin& site);

  // The connections open under `key` now.
  int32_t CountFor(const std::string& key);

  // Whether the connection a frame is about to open is limited, and then
  // its slot: false refuses it (the hook's answer).
  static bool Gate(content::RenderFrame* frame, content::ConnectionKind kind,
                   std::unique_ptr<content::ConnectionSlot>* slot);

 private:
  class Slot;
  void Release(const std::string& key);

  std::mutex lock_;
  std::map<std::string, int32_t> counts_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_CONNECTION_POOL_H_
