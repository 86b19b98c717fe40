/*
 * Hands out reference-counted tokens from a sorted registry of weak pointers, so the registry
 * itself never keeps a token alive. GetOrCreate finds a live token, or registers a new one and
 * asks the service; OnCanEnable1PES stores the answer and runs the waiting callbacks. A token is
 * destroyed once its holders and the callback given to the service have let go, and its destructor
 * then undoes a positive answer and removes the entry.
 */
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"

#include <algorithm>
#include <string>

#include "base/functional/bind.h"
#include "url/origin.h"

namespace zelko_shields {

namespace {

struct RegistryEntry {
  FirstPartyEphemeralStorageSwitch* service;
  std::string site_spec;
  base::WeakPtr<FirstPartyEphemeralStorageToken> token;
};

// Sorted by service (pointer value) and then by site URL.
std::vector<RegistryEntry>& Registry() {
  // Allocated once and not deleted, so no static destructor runs at exit and a late token can
  // still remove its entry.
  static std::vector<RegistryEntry>* registry = new std::vector<RegistryEntry>();
  return *registry;
}

// Returns the range of entries for one key. When there is none, both iterators mark the place
// where the key belongs, which GetOrCreate uses as its insertion point; inserting elsewhere would
// break the order the binary search relies on.
std::pair<std::vector<RegistryEntry>::iterator,
          std::vector<RegistryEntry>::iterator>
FindEntries(FirstPartyEphemeralStorageSwitch* service, const std::string& spec) {
  auto& registry = Registry();
  // Binary search; std::less orders unrelated pointers too.
  auto lower = std::lower_bound(
      registry.begin(), registry.end(), service,
      [&spec](const RegistryEntry& entry,
              FirstPartyEphemeralStorageSwitch* key) {
        if (entry.service != key) {
          return std::less<FirstPartyEphemeralStorageSwitch*>()(entry.service,
                                                                key);
        }
        return entry.site_spec < spec;
      });
  auto upper = lower;
  while (upper != registry.end() && upper->service == service &&
         upper->site_spec == spec) {
    ++upper;
  }
  return {lower, upper};
}

}  // namespace

// static
scoped_refptr<FirstPartyEphemeralStorageToken>
FirstPartyEphemeralStorageToken::GetOrCreate(
    FirstPartyEphemeralStorageSwitch* service,
    const GURL& url) {
  // 1. The site: the URL of the URL's origin.
  GURL site_url = url::Origin::Create(url).GetURL();

  // 2. The token of the key, while it lives.
  auto [first, last] = FindEntries(service, site_url.spec());
  for (auto it = first; it != last; ++it) {
    if (it->token) {
      return scoped_refptr<FirstPartyEphemeralStorageToken>(it->token.get());
    }
  }
  Registry().erase(first, last);

  // 3. A new token, registered at its place, and the service asked.
  scoped_refptr<FirstPartyEphemeralStorageToken> token(
      new FirstPartyEphemeralStorageToken(service, site_url));
  // The erase invalidated the earlier iterators, so the place is looked up again.
  auto [place, unused] = FindEntries(service, site_url.spec());
  // Registered before the service is asked, so a nested request for the same site during that call
  // finds this token.
  Registry().insert(place, RegistryEntry{service, site_url.spec(),
                                         token->weak_factory_.GetWeakPtr()});
  // The answer keeps the token alive until it arrives.
  service->CanEnable1PESForUrl(
      site_url,
      base::BindOnce(&FirstPartyEphemeralStorageToken::OnCanEnable1PES, token));
  return token;
}

FirstPartyEphemeralStorageToken::FirstPartyEphemeralStorageToken(
    FirstPartyEphemeralStorageSwitch* service,
    GURL site_url)
    : service_(service), site_url_(std::move(site_url)) {}

FirstPartyEphemeralStorageToken::~FirstPartyEphemeralStorageToken() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. Switch off what this token switched on.
  if (enabled_.value_or(false)) {
    // Reached only after a yes: a token dropped before its answer has an empty enabled_, which
    // value_or reads as false.
    service_->Set1PESEnabledForUrl(site_url_, false);
  }
  // 2. Leave the registry.
  auto [first, last] = FindEntries(service_, site_url_.spec());
  Registry().erase(first, last);
  // 3. Pending callbacks and weak references go with the members.
}

void FirstPartyEphemeralStorageToken::AddOnReadyCallback(
    base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tests whether an answer exists, not whether it was yes; a refusal runs callbacks too.
  if (enabled_) {
    std::move(callback).Run();
    return;
  }
  pending_callbacks_.push_back(std::move(callback));
}

void FirstPartyEphemeralStorageToken::OnCanEnable1PES(bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stored first, so a callback that adds another one has it run at once. The list is moved to a
  // local so that it cannot change under the loop.
  enabled_ = enabled;
  std::vector<base::OnceClosure> callbacks = std::move(pending_callbacks_);
  pending_callbacks_.clear();
  for (base::OnceClosure& callback : callbacks) {
    std::move(callback).Run();
  }
}

FirstPartyEphemeralStorageTokenHolder::FirstPartyEphemeralStorageTokenHolder() = default;
FirstPartyEphemeralStorageTokenHolder::~FirstPartyEphemeralStorageTokenHolder() = default;

void FirstPartyEphemeralStorageTokenHolder::Take(FirstPartyEphemeralStorageSwitch* service,
                                                 const GURL& url, base::OnceClosure callback) {
  if (!service) {
    std::move(callback).Run();
    return;
  }
  scoped_refptr<FirstPartyEphemeralStorageToken> token =
      FirstPartyEphemeralStorageToken::GetOrCreate(service, url);
  // If this holder is the only one and the site is unchanged, the count goes from 1 to 2 with the
  // local reference and back to 1 here, so the destructor does not run in between.
  token_ = std::move(token);
  token_->AddOnReadyCallback(std::move(callback));
}

}  // namespace zelko_shields
