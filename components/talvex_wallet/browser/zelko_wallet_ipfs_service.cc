/*
 * Answers mojo callers by running each reply callback before the method returns. The setters write
 * a gateway preference only once the text parses as a URL, while the getters and translators go
 * back to the preferences on each call, so a changed gateway takes effect with the next
 * translation. The general and NFT variants share the helpers below and differ in the preference
 * they use.
 */
#include "components/talvex_wallet/browser/zelko_wallet_ipfs_service.h"

#include <optional>
#include <utility>

#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

GURL NftGateway(const PrefService* prefs) {
  return GURL(prefs->GetString(ipfs::kIpfsPublicNFTGatewayPref));
}

std::optional<std::string> Translate(const std::string& url, const GURL& gateway) {
  GURL translated;
  if (!ipfs::TranslateIPFSURI(GURL(url), &translated, gateway, /*use_subdomain=*/false)) {
    return std::nullopt;
  }
  return translated.spec();
}

// Saves the parsed URL's spec, not the caller's text, so the preference holds the normalized form.
// On invalid text the earlier value stays in place and the answer is false.
bool StoreIfValid(PrefService* prefs, const char* pref, const std::string& text) {
  const GURL url(text);
  if (!url.is_valid()) {
    return false;
  }
  prefs->SetString(pref, url.spec());
  return true;
}

}  // namespace

ZelkoWalletIpfsService::ZelkoWalletIpfsService(PrefService* prefs) : prefs_(prefs) {}

ZelkoWalletIpfsService::~ZelkoWalletIpfsService() = default;

void ZelkoWalletIpfsService::Bind(
    mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The set keeps several pages connected at once. It is a member, so its receivers close with the
  // service and cannot call a destroyed one.
  receivers_.Add(this, std::move(receiver));
}

void ZelkoWalletIpfsService::GetNFTGateway(GetNFTGatewayCallback callback) {
  std::move(callback).Run(NftGateway(prefs_).spec());
}

void ZelkoWalletIpfsService::GetGateway(GetGatewayCallback callback) {
  std::move(callback).Run(ipfs::GetDefaultIPFSGateway(prefs_).spec());
}

void ZelkoWalletIpfsService::SetGateway(const std::string& gateway_url,
                                        SetGatewayCallback callback) {
  std::move(callback).Run(StoreIfValid(prefs_, ipfs::kIpfsPublicGatewayPref, gateway_url));
}

void ZelkoWalletIpfsService::SetNFTGateway(const std::string& gateway_url,
                                           SetNFTGatewayCallback callback) {
  std::move(callback).Run(StoreIfValid(prefs_, ipfs::kIpfsPublicNFTGatewayPref, gateway_url));
}

void ZelkoWalletIpfsService::TranslateToGatewayURL(const std::string& url,
                                                   TranslateToGatewayURLCallback callback) {
  std::move(callback).Run(Translate(url, ipfs::GetDefaultIPFSGateway(prefs_)));
}

void ZelkoWalletIpfsService::TranslateToNFTGatewayURL(
    const std::string& url,
    TranslateToNFTGatewayURLCallback callback) {
  std::move(callback).Run(Translate(url, NftGateway(prefs_)));
}

void ZelkoWalletIpfsService::ExtractIpfsUrlFromGatewayUrl(
    const std::string& url,
    ExtractIpfsUrlFromGatewayUrlCallback callback) {
  // Only content addresses: a gateway URL of a DNSLink site is not one.
  std::optional<GURL> ipfs_url = ipfs::GatewayURLToIpfsURL(GURL(url));
  if (!ipfs_url || !ipfs::HasIpfsScheme(*ipfs_url)) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::move(callback).Run(ipfs_url->spec());
}

void ZelkoWalletIpfsService::ContentHashToIpfsUrl(const std::vector<uint8_t>& content_hash,
                                                  ContentHashToIpfsUrlCallback callback) {
  const GURL url = ipfs::ContentHashToIpfsUrl(content_hash);
  // Failure is an empty string here, not nullopt as in the translators, so callers must check for
  // emptiness.
  std::move(callback).Run(url.is_valid() ? url.spec() : std::string());
}

}  // namespace talvex_wallet
