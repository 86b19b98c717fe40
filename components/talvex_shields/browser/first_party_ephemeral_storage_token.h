// Shares one switch-on of first-party ephemeral storage among every tab
// that needs it for the same site: one token per (ephemeral-storage
// service, site). The first holder asks the service to switch ephemeral
// storage on; later holders of the site get the same token; when the last
// holder lets go, the token switches it off again if it had switched it on.
//
// Lives on the UI sequence, with its process-wide registry (no lock). The
// service must outlive its tokens.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_FIRST_PARTY_EPHEMERAL_STORAGE_TOKEN_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_FIRST_PARTY_EPHEMERAL_STORAGE_TOKEN_H_

#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace zelko_shields {

// What the token needs of a profile's ephemeral-storage service.
class FirstPartyEphemeralStorageSwitch {
 public:
  // Decides from the site's settings whether first-party ephemeral storage
  // may be on; when it may, switches it on and answers true. The answer
  // may come later.
  virtual void CanEnable1PESForUrl(const GURL& url,
                                   base::OnceCallback<void(bool)> callback) = 0;
  virtual void Set1PESEnabledForUrl(const GURL& url, bool enable) = 0;

 protected:
  virtual ~FirstPartyEphemeralStorageSwitch() = default;
};

class FirstPartyEphemeralStorageToken
    : public base::RefCounted<FirstPartyEphemeralStorageToken> {
 public:
  // The token of (service, the URL's origin), made (and the service asked)
  // when there is none.
  static scoped_refptr<FirstPartyEphemeralStorageToken> GetOrCreate(
      FirstPartyEphemeralStorageSwitch* service,
      const GURL& url);

  FirstPartyEphemeralStorageToken(const FirstPartyEphemeralStorageToken&) =
      delete;
  FirstPartyEphemeralStorageToken& operator=(
      const FirstPartyEphemeralStorageToken&) = delete;

  // Empty until the service has answered; then whether this token switched
  // first-party ephemeral storage on.
  std::optional<bool> enabled() const { return enabled_; }
  // Runs `callback` once the service has answered (at once if it has).
  void AddOnReadyCallback(base::OnceClosure callback);

  const GURL& site_url() const { return site_url_; }

 private:
  friend class base::RefCounted<FirstPartyEphemeralStorageToken>;

  FirstPartyEphemeralStorageToken(FirstPartyEphemeralStorageSwitch* service,
                                  GURL site_url);
  ~FirstPartyEphemeralStorageToken();

  void OnCanEnable1PES(bool enabled);

  FirstPartyEphemeralStorageSwitch* const service_;
  const GURL site_url_;
  std::optional<bool> enabled_;
  std::vector<base::OnceClosure> pending_callbacks_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<FirstPartyEphemeralStorageToken> weak_factory_{this};
};

// What a tab keeps of the token of the site it lets through: one token at
// a time, the new one taken before the old one goes (so that two URLs of
// one site keep the site's storage ephemeral throughout).
class FirstPartyEphemeralStorageTokenHolder {
 public:
  FirstPartyEphemeralStorageTokenHolder();
  ~FirstPartyEphemeralStorageTokenHolder();

  // Takes `url`'s site token and runs `callback` once it has its answer; at
  // once, holding nothing new, without a service.
  void Take(FirstPartyEphemeralStorageSwitch* service, const GURL& url,
            base::OnceClosure callback);
  void Release() { token_ = nullptr; }
  bool has_token() const { return !!token_; }

 private:
  scoped_refptr<FirstPartyEphemeralStorageToken> token_;
};

}  // namespace zelko_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_FIRST_PARTY_EPHEMERAL_STORAGE_TOKEN_H_
