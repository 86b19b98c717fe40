/*
 * Serves a renderer frame's storage calls: it answers whether storage may be used, then reads and
 * changes the areas. The data calls all go through AreaFor, which works out the area afresh from
 * the frame's current committed origin, so no area is held between calls. An empty storage origin
 * means the frame's own storage; any other must first have been granted by
 * AllowEphemeralStorageAccess, which records it in granted_ephemeral_origins_.
 */
#include "content/browser/renderer_host/frame_storage_host.h"

#include <utility>

#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/session_storage_namespace.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {
namespace {

// The numbers the renderer sends as `type`; any other value is refused.
constexpr int32_t kLocalStorage = 0;
constexpr int32_t kSessionStorage = 1;

// Null when no content client is set, so callers test the result before use.
ContentBrowserClient* Client() {
  ContentClient* client = GetContentClient();
  return client ? client->browser() : nullptr;
}

}  // namespace

// The frame is kept as a raw pointer and used without a null check, so it must outlive this host.
FrameStorageHost::FrameStorageHost(RenderFrameHost* frame) : frame_(frame) {}

FrameStorageHost::~FrameStorageHost() = default;

void FrameStorageHost::Bind(mojo::PendingReceiver<mojom::FrameStorage> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void FrameStorageHost::AllowStorageAccess(int32_t type, AllowStorageAccessCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ContentBrowserClient* client = Client();
  const bool known_type = type == kLocalStorage || type == kSessionStorage;
  // The tests short-circuit: a type of 2, or an opaque origin, answers false without the embedder
  // being asked. With no browser client, a known type is allowed.
  std::move(callback).Run(known_type && !frame_->GetLastCommittedOrigin().opaque() &&
                          (!client || client->AllowStorageAccess(frame_, type)));
}

void FrameStorageHost::AllowEphemeralStorageAccess(
    const std::string& origin, const std::string& site_for_cookies,
    const std::string& top_origin, AllowEphemeralStorageAccessCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The frame may ask only about its own document.
  const url::Origin frame_origin = frame_->GetLastCommittedOrigin();
  const url::Origin top =
      frame_->GetWebContents()->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  ContentBrowserClient* client = Client();
  std::optional<url::Origin> storage_origin;
  // The renderer's strings must match the origins the browser itself committed. Opaque origins are
  // ruled out first because they all serialize to "null" and would compare equal.
  if (client && !frame_origin.opaque() && !top.opaque() && frame_origin.Serialize() == origin &&
      top.Serialize() == top_origin) {
    storage_origin = client->AllowEphemeralStorageAccess(frame_, frame_origin,
                                                         GURL(site_for_cookies), top);
  }
  if (storage_origin && !storage_origin->opaque()) {
    // The recorded key is the very string sent back, so the renderer's later calls find it by
    // exact match in AreaFor.
    granted_ephemeral_origins_[storage_origin->Serialize()] = true;
    std::move(callback).Run(storage_origin->Serialize());
    return;
  }
  // An empty string is the refusal; no granted origin serializes to it.
  std::move(callback).Run(std::string());
}

// Returns null for an opaque frame, an ungranted origin or an unknown type. Callers must handle
// null.
StorageArea* FrameStorageHost::AreaFor(int32_t type, const std::string& storage_origin) {
  const url::Origin frame_origin = frame_->GetLastCommittedOrigin();
  if (frame_origin.opaque()) {
    return nullptr;
  }
  WebContents* tab = frame_->GetWebContents();
  const bool ephemeral = !storage_origin.empty();
  if (ephemeral && !granted_ephemeral_origins_.count(storage_origin)) {
    return nullptr;
  }
  const url::Origin origin =
      ephemeral ? url::Origin::Create(GURL(storage_origin)) : frame_origin;
  if (type == kSessionStorage) {
    return tab->GetSessionStorageNamespace()->BindStorageArea(origin);
  }
  if (type != kLocalStorage) {
    return nullptr;
  }
  LocalStorageControl* control =
      frame_->GetBrowserContext()->GetDefaultStoragePartition()->GetLocalStorageControl();
  const GURL top_url = tab->GetPrimaryMainFrame()->GetLastCommittedURL();
  if (ephemeral) {
    // The key pairs the granted origin with a domain taken from the top page's URL, not the
    // frame's.
    return control->BindStorageArea(
        StorageKey::CreateEphemeral(origin, GetEphemeralStorageDomain(top_url)));
  }
  StorageKey key = StorageKey::CreateFirstParty(origin);
  // A site under first-party ephemeral storage keeps its storage under
  // the tab's token while it lasts.
  ContentBrowserClient* client = Client();
  // Only a frame of the top page's own site can get the token. Under example.com, a.example.com
  // passes; two sites beneath a private suffix such as github.io do not match each other.
  if (client && net::registry_controlled_domains::SameDomainOrHost(
                    origin.GetURL(), top_url,
                    net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES)) {
    if (std::optional<base::UnguessableToken> token = client->GetEphemeralStorageToken(
            tab->GetPrimaryMainFrame(), url::Origin::Create(top_url))) {
      key.first_party_ephemeral_token = token->ToString();
    }
  }
  return control->BindStorageArea(key);
}

void FrameStorageHost::GetAll(int32_t type, const std::string& storage_origin,
                              GetAllCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StorageArea* area = AreaFor(type, storage_origin);
  // A refused area reads as an empty map, so the callback still gets its reply.
  std::move(callback).Run(area ? area->GetAll() : std::map<std::string, std::string>());
}

void FrameStorageHost::Put(int32_t type, const std::string& storage_origin,
                           const std::string& key, const std::string& value,
                           PutCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StorageArea* area = AreaFor(type, storage_origin);
  // False means either that no area was available or that the area did not take the value.
  std::move(callback).Run(area && area->Put(key, value));
}

void FrameStorageHost::Remove(int32_t type, const std::string& storage_origin,
                              const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // There is no reply here, so a refused removal is dropped silently.
  if (StorageArea* area = AreaFor(type, storage_origin)) {
    area->Delete(key);
  }
}

void FrameStorageHost::Clear(int32_t type, const std::string& storage_origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (StorageArea* area = AreaFor(type, storage_origin)) {
    // Copy the keys: deleting changes the map.
    std::vector<std::string> keys;
    for (const auto& [key, value] : area->GetAll()) {
      keys.push_back(key);
    }
    for (const std::string& key : keys) {
      area->Delete(key);
    }
  }
}

}  // namespace content
