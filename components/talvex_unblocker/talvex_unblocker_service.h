// The unblocking proxy of a profile: whether it is on
// ("talvex.enable_unblocker"), the server chosen ("talvex.unblocker.server",
// a name from "talvex.unblocker.server_list", whose entries are
// {"name", "host", "port"}) and the sign-in to that server. The server asks
// the browser to sign in with a proxy challenge; the service answers the
// challenges of the chosen server, reached over TLS, with the account's
// token for the unblocker (the user name is its first half, the password its
// second half). Every challenge it takes is answered: with credentials, or
// with a cancel when no token can be had. The token is never logged.
//
// A keyed service of regular profiles (private windows share it); UI thread.
#ifndef COMPONENTS_TALVEX_UNBLOCKER_TALVEX_UNBLOCKER_SERVICE_H_
#define COMPONENTS_TALVEX_UNBLOCKER_TALVEX_UNBLOCKER_SERVICE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/browser/login_delegate.h"
#include "net/http/http_auth.h"

class PrefService;

namespace talvex_auth {
class TalvexUnblockerAuthService;
}

namespace talvex_unblocker {

inline constexpr char kEnabledPref[] = "talvex.enable_unblocker";
inline constexpr char kServerPref[] = "talvex.unblocker.server";
inline constexpr char kServerListPref[] = "talvex.unblocker.server_list";

class TalvexUnblockerService : public KeyedService {
 public:
  // A held token is used only while it stays valid longer than this.
  static constexpr base::TimeDelta kMinimumTokenLifetime = base::Seconds(10);

  // `auth` may be null (no account service): no challenge gets a token.
  TalvexUnblockerService(PrefService* prefs, talvex_auth::TalvexUnblockerAuthService* auth);
  TalvexUnblockerService(const TalvexUnblockerService&) = delete;
  TalvexUnblockerService& operator=(const TalvexUnblockerService&) = delete;
  ~TalvexUnblockerService() override;

  // "host:port" of the chosen server, or none when the choice names no
  // entry of the list (or its entry has no host).
  std::optional<std::string> GetSelectedServerHostPort() const;

  // Takes `info` when the unblocker is on and it is a challenge of the
  // chosen server, as a proxy over TLS; `continuation` then runs later,
  // once, with the token's credentials or none. Returns false (dropping
  // the continuation) for every other challenge. `request_id` is not used.
  bool HandleProxyAuthChallenge(const net::AuthChallengeInfo& info, int64_t request_id,
                                content::LoginAuthRequiredCallback continuation);

  // KeyedService: the challenges still waiting for a token are cancelled.
  void Shutdown() override;

 private:
  void OnTokenFetched(int pending_id, std::string token);
  static std::optional<net::AuthCredentials> CredentialsFromToken(const std::string& token);

  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<PrefService> prefs_;
  raw_ptr<talvex_auth::TalvexUnblockerAuthService> auth_;
  // Challenges waiting for a fresh token, by request.
  std::map<int, content::LoginAuthRequiredCallback> pending_;
  int next_pending_id_ = 0;
  base::WeakPtrFactory<TalvexUnblockerService> weak_factory_{this};
};

}  // namespace talvex_unblocker

#endif  // COMPONENTS_TALVEX_UNBLOCKER_TALVEX_UNBLOCKER_SERVICE_H_
