/*
 * Keeps two mojo pipes: change_manager_ carries the request for notices, receiver_ takes the
 * notices themselves. Subscribe sets up both; a break of receiver_, or the lack of a running
 * service, leads to OnDnsConfigChangeManagerConnectionError, which posts Subscribe again. Each
 * notice makes OnDnsConfigChanged read the server afresh and hand it to Notify.
 */
#include "browser/ipfs/ipfs_dns_resolver_impl.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/network_service_instance.h"
#include "redoze/browser/net/stub_resolver_config_reader.h"
#include "services/network/network_service.h"

namespace ipfs {

IpfsDnsResolverImpl::IpfsDnsResolverImpl(StubResolverConfigReader* config_reader)
    : config_reader_(config_reader) {
  Subscribe();
}

IpfsDnsResolverImpl::~IpfsDnsResolverImpl() = default;

void IpfsDnsResolverImpl::Subscribe() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The change manager; asked again when the old pipe broke (a
  // restarted network service has a new one).
  if (!change_manager_.is_bound() || !change_manager_.is_connected()) {
    // A Remote whose pipe broke still counts as bound, and must be reset before it can bind a new
    // pipe.
    change_manager_.reset();
    if (network::NetworkService* service = content::GetNetworkService()) {
      service->GetDnsConfigChangeManager(change_manager_.BindNewPipeAndPassReceiver());
    }
  }
  // 2. The notices.
  receiver_.reset();
  if (!change_manager_.is_bound()) {
    // No network service runs: try again later.
    OnDnsConfigChangeManagerConnectionError();
    return;
  }
  change_manager_->RequestNotifications(receiver_.BindNewPipeAndPassRemote());
  // Unretained holds here because receiver_ is a member: destroying it drops the handler.
  receiver_.set_disconnect_handler(
      base::BindOnce(&IpfsDnsResolverImpl::OnDnsConfigChangeManagerConnectionError,
                     base::Unretained(this)));
}

void IpfsDnsResolverImpl::OnDnsConfigChangeManagerConnectionError() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receiver_.reset();
  // Unlike that handler, the delayed task can outlive this object, hence the weak pointer.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&IpfsDnsResolverImpl::Subscribe, weak_factory_.GetWeakPtr()),
      kDnsResubscribeDelay);
}

void IpfsDnsResolverImpl::OnDnsConfigChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Notify(GetFirstDnsOverHttpsServer());
}

std::optional<std::string> IpfsDnsResolverImpl::GetFirstDnsOverHttpsServer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!config_reader_) {
    return std::nullopt;
  }
  const SecureDnsConfig config = config_reader_->GetSecureDnsConfiguration(
      /*force_check_parental_controls_for_automatic_mode=*/false);
  // The empty test guards front(). Only the first entry counts: with templates for one.test and
  // two.test the result is one.test's, and mode off gives nothing even when servers are listed.
  if (config.servers.empty() || config.mode == SecureDnsMode::kOff ||
      config.servers.front().server_template.empty()) {
    return std::nullopt;
  }
  return config.servers.front().server_template;
}

}  // namespace ipfs
