#include "components/talvex_unblocker/talvex_unblocker_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_auth/talvex_auth_service.h"

namespace talvex_unblocker {

TalvexUnblockerService::TalvexUnblockerService(PrefService* prefs,
                                               talvex_auth::TalvexUnblockerAuthService* auth)
    : prefs_(prefs), auth_(auth) {}

TalvexUnblockerService::~TalvexUnblockerService() = default;

std::optional<std::string> TalvexUnblockerService::GetSelectedServerHostPort() const {
  if (!prefs_) {
    return std::nullopt;
  }
  const std::string& selected = prefs_->GetString(kServerPref);
  for (const base::Value& entry : prefs_->GetList(kServerListPref)) {
    const base::Value::Dict* server = entry.GetIfDict();
    const std::string* name = server ? server->FindString("name") : nullptr;
    if (!name || *name != selected) {
      continue;
    }
    const std::string* host = server->FindString("host");
    const std::optional<int> port = server->FindInt("port");
    if (!host || host->empty() || (port && (*port <= 0 || *port > 65535))) {
      return std::nullopt;
    }
    return *host + ":" + std::to_string(port.value_or(443));
  }
  return std::nullopt;
}

bool TalvexUnblockerService::HandleProxyAuthChallenge(
    const net::AuthChallengeInfo& info, int64_t request_id,
    content::LoginAuthRequiredCallback continuation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!prefs_ || !prefs_->GetBoolean(kEnabledPref) || !info.is_proxy) {
    return false;
  }
  const std::optional<std::string> server = GetSelectedServerHostPort();
  if (!server || info.challenger.host() + ":" + std::to_string(info.challenger.port()) != *server) {
    return false;
  }
  // The token is the account's: it goes only where nobody on the way can
  // read it.
  if (info.challenger.scheme() != "https") {
    return false;
  }
  talvex_auth::TalvexAuthManager* manager = auth_ ? auth_->auth_manager() : nullptr;
  if (manager) {
    const talvex_auth::TokenInfo& held = manager->token_info();
    if (!held.access_token.empty() &&
        held.expiration_time - base::Time::Now() > kMinimumTokenLifetime) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE,
          base::BindOnce(std::move(continuation), CredentialsFromToken(held.access_token)));
      return true;
    }
  }
  if (manager && manager->is_ready() && !manager->account().IsEmpty()) {
    const int id = next_pending_id_++;
    pending_.emplace(id, std::move(continuation));
    manager->RequestAccessToken(
        base::BindOnce(&TalvexUnblockerService::OnTokenFetched, weak_factory_.GetWeakPtr(), id),
        /*force=*/true);
    return true;
  }
  // Taken, but with nothing to answer: cancelled rather than left waiting.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(continuation), std::optional<net::AuthCredentials>()));
  return true;
}

void TalvexUnblockerService::OnTokenFetched(int pending_id, std::string token) {
  auto it = pending_.find(pending_id);
  if (it == pending_.end()) {
    return;
  }
  content::LoginAuthRequiredCallback continuation = std::move(it->second);
  pending_.erase(it);
  std::move(continuation).Run(CredentialsFromToken(token));
}

// static
std::optional<net::AuthCredentials> TalvexUnblockerService::CredentialsFromToken(
    const std::string& token) {
  if (token.empty()) {
    return std::nullopt;
  }
  const size_t half = token.size() / 2;
  return net::AuthCredentials(token.substr(0, half), token.substr(half));
}

void TalvexUnblockerService::Shutdown() {
  auth_ = nullptr;
  std::map<int, content::LoginAuthRequiredCallback> pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, continuation] : pending) {
    std::move(continuation).Run(std::nullopt);
  }
}

}  // namespace talvex_unblocker
