/*
 * Limits how many connections of a kind a site may hold open at once. Gate() lets exempt frames
 * through, then asks Acquire() for a slot, which raises the count for the site's key. Destroying
 * the slot calls Release(), which lowers it again, so a slot has to be kept for as long as its
 * connection is open.
 */
#include "components/talvex_shields/renderer/connection_pool.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "components/talvex_shields/renderer/shield_settings_agent.h"
#include "components/talvex_shields/renderer/zelko_session_cache.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "renderer/frame/render_frame.h"

namespace talvex_shields {

BASE_FEATURE(kRestrictWebSocketsPool, "RestrictWebSocketsPool", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kRestrictEventSourcePool, "RestrictEventSourcePool",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// Pages of extensions are never limited.
constexpr char kExemptScheme[] = "redoze-extension";

}  // namespace

class ConnectionPool::Slot : public content::ConnectionSlot {
 public:
  // The pool pointer is not owned: a pool must outlive its slots, which call back into it when
  // destroyed.
  Slot(ConnectionPool* pool, std::string key) : pool_(pool), key_(std::move(key)) {}
  // Release() takes the pool's lock, which is not recursive, so a slot must not be destroyed by
  // code already holding it.
  ~Slot() override { pool_->Release(key_); }

 private:
  ConnectionPool* const pool_;
  const std::string key_;
};

// static
ConnectionPool& ConnectionPool::Get() {
  // Leaked: connections of renderer threads may still go at exit.
  static ConnectionPool* pool = new ConnectionPool();
  return *pool;
}

ConnectionPool::ConnectionPool() = default;
ConnectionPool::~ConnectionPool() = default;

// static
std::string ConnectionPool::KeyFor(content::ConnectionKind kind, const url::Origin& site) {
  // Only the host is used, so different schemes and ports of a site share one count.
  const std::string& host = site.GetTupleOrPrecursorTupleIfOpaque().host();
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  // Hosts such as IP addresses and "localhost" have no registrable domain. If the host is empty
  // too, the key is just the kind's digit, shared by all such origins.
  if (domain.empty()) {
    domain = host;
  }
  return base::NumberToString(static_cast<int>(kind)) + domain;
}

std::unique_ptr<content::ConnectionSlot> ConnectionPool::Acquire(content::ConnectionKind kind,
                                                                 const url::Origin& site) {
  const int32_t limit =
      kind == content::ConnectionKind::kWebSocket ? kWebSocketLimit : kEventSourceLimit;
  std::string key = KeyFor(kind, site);
  std::lock_guard<std::mutex> hold(lock_);
  // A new key starts at zero here. The limit check and the increment happen under one hold of the
  // lock, so two threads cannot both take the last slot.
  int32_t& count = counts_[key];
  if (count >= limit) {
    if (count == 0) {
      counts_.erase(key);
    }
    return nullptr;
  }
  ++count;
  return std::make_unique<Slot>(this, std::move(key));
}

int32_t ConnectionPool::CountFor(const std::string& key) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = counts_.find(key);
  return it == counts_.end() ? 0 : it->second;
}

void ConnectionPool::Release(const std::string& key) {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = counts_.find(key);
  if (it == counts_.end()) {
    return;
  }
  // Dropping the entry at zero keeps the map from growing with every site visited; CountFor()
  // reports a missing key as 0.
  if (--it->second <= 0) {
    counts_.erase(it);
  }
}

// static
bool ConnectionPool::Gate(content::RenderFrame* frame, content::ConnectionKind kind,
                          std::unique_ptr<content::ConnectionSlot>* slot) {
  // 1.
  if (!base::FeatureList::IsEnabled(kind == content::ConnectionKind::kWebSocket
                                        ? kRestrictWebSocketsPool
                                        : kRestrictEventSourcePool)) {
    // As with the other exemptions below, the connection may open but `*slot` is left untouched,
    // so nothing is counted or released later.
    return true;
  }
  // 2.
  ShieldSettingsAgent* client = ContentSettingsClientForFrame(frame, /*want_rules=*/false);
  if (!client) {
    return true;
  }
  // 3.
  if (frame->security_origin().scheme() == kExemptScheme) {
    return true;
  }
  // 4. The client's own level, not the session cache's.
  if (client->GetZelkoFarblingLevel() == FarblingLevel::kOff) {
    return true;
  }
  // 5.
  *slot = Get().Acquire(kind, frame->top_origin());
  // Counting goes by the frame's top origin, not its own: frames with the same top origin share
  // one limit, so two of them holding 20 and 10 WebSockets use up all 30.
  return *slot != nullptr;
}

}  // namespace talvex_shields
