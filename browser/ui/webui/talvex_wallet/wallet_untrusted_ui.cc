/*
 * Serves the wallet's five untrusted frames from one table, kPages. Registration makes one
 * configuration per row; when a frame's source is needed, its configuration finds the row again by
 * host and AddPage builds the source from it. The host text therefore ties together the
 * registration, the page's URL and the per-page branches in AddPage.
 */
#include "browser/ui/webui/talvex_wallet/wallet_untrusted_ui.h"

#include "browser/resources/talvex_wallet/wallet_localized_strings.h"
#include "browser/resources/talvex_wallet/wallet_untrusted_resources.h"
#include <memory>

#include "content/public/browser/web_ui_data_source.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

using Directive = content::WebUIDataSource::CSPDirectiveName;

// These spell out the same addresses that OriginUrl() builds from kPages, so a host renamed in one
// place must be renamed in the other.
constexpr char kLedgerBridgeUrl[] = "redoze-untrusted://ledger-bridge/";
constexpr char kTrezorBridgeUrl[] = "redoze-untrusted://trezor-bridge/";
constexpr char kNftBridgeUrl[] = "redoze-untrusted://nft-display/";
constexpr char kLineChartBridgeUrl[] = "redoze-untrusted://line-chart-display/";
constexpr char kMarketBridgeUrl[] = "redoze-untrusted://market-display/";
constexpr char kLoadTimeDataScript[] = "load_time_data_deprecated.js";

// What each frame page is: its host, its bundle and the bridge URLs it
// reads.
struct FramePage {
  // Also the key AddPage compares against; a host changed here alone would miss its branches and
  // lose its own policy and bridge URLs.
  const char* host;
  const char* bundle;
  bool display;  // the chart, market and NFT pages: the string table, the standard set-up
  // Whether the page is also served load_time_data_deprecated.js; the line chart is the one that
  // goes without.
  bool load_time_data;
};

// The order is the one WalletUntrustedHosts() reports. Hosts must be distinct, since
// SetUpDataSource adds a source for every row that matches.
constexpr FramePage kPages[] = {
    {"market-display", "market.bundle.js", true, true},
    {"nft-display", "nft.bundle.js", true, true},
    {"line-chart-display", "line_chart.bundle.js", true, false},
    {"ledger-bridge", "ledger.bundle.js", false, true},
    {"trezor-bridge", "trezor.bundle.js", false, true},
};

std::string OriginUrl(const FramePage& page) {
  return std::string("redoze-untrusted://") + page.host + "/";
}

// The order of steps matters: a later override of a directive replaces the earlier one, so general
// rules come first and the page's own rules after.
void AddPage(content::BrowserContext* context, const FramePage& page) {
  // A std::string, so that the comparisons below compare text and not pointers.
  const std::string host = page.host;
  content::WebUIDataSource* source =
      content::WebUIDataSource::CreateAndAdd(context, OriginUrl(page));
  if (page.display) {
    talvex_wallet_resources::AddWalletLocalizedStrings(source);
  }
  source->SetDefaultContent(talvex_wallet_resources::WalletFrameHtml(page.bundle));
  // Served under the same bundle name that was given to the frame's HTML; the licence sits beside
  // it, for example "market.bundle.js.LICENSE.txt".
  source->AddResourceContent(page.bundle, talvex_wallet_resources::WalletFrameScript(host));
  source->AddResourceContent(std::string(page.bundle) + ".LICENSE.txt",
                             talvex_wallet_resources::WalletFrameScriptLicense());
  // Only the two wallet pages may hold these frames.
  source->AddFrameAncestor(GURL("redoze://wallet/"));
  // Must stay equal to WalletPanelUI::kPageUrl, or the panel can no longer show the frames.
  source->AddFrameAncestor(GURL("redoze://wallet-panel.top-redoze/"));
  if (page.display) {
    // The standard set-up's script rule for an untrusted host first; the
    // page's own rules replace it below.
    source->OverrideContentSecurityPolicy(Directive::kScriptSrc,
                                          "script-src redoze-untrusted://resources 'self';");
  }
  // The Trezor bridge alone runs script from, and frames, the vendor's connect page. The constant
  // ends in a slash, so the policy matches every path below it.
  if (host == "trezor-bridge") {
    source->OverrideContentSecurityPolicy(
        Directive::kScriptSrc,
        std::string("script-src redoze://resources/js/ 'self' ") + kTrezorConnectOrigin + ";");
    source->OverrideContentSecurityPolicy(Directive::kFrameSrc,
                                          std::string("frame-src ") + kTrezorConnectOrigin + ";");
  }
  // The two hardware bridges get inline styles only; a stylesheet file, even their own, is not
  // allowed.
  if (!page.display) {
    source->OverrideContentSecurityPolicy(Directive::kStyleSrc, "style-src 'unsafe-inline';");
  } else if (host == "line-chart-display") {
    // Replaces the script rule set above, adding the zelko-resources host, which the other display
    // pages do not get.
    source->OverrideContentSecurityPolicy(
        Directive::kScriptSrc,
        "script-src 'self' redoze-untrusted://resources redoze-untrusted://zelko-resources;");
    source->OverrideContentSecurityPolicy(
        Directive::kStyleSrc, "style-src 'self' 'unsafe-inline' redoze-untrusted://resources;");
    source->OverrideContentSecurityPolicy(Directive::kFontSrc,
                                          "font-src 'self' data: redoze-untrusted://resources;");
    source->AddString("zelkoWalletLineChartBridgeUrl", std::string(kLineChartBridgeUrl));
    source->OverrideContentSecurityPolicy(Directive::kImgSrc, "img-src 'self' data:;");
  } else if (host == "market-display") {
    source->OverrideContentSecurityPolicy(Directive::kScriptSrc,
                                          "script-src 'self' redoze-untrusted://resources;");
    source->OverrideContentSecurityPolicy(Directive::kStyleSrc, "style-src 'self' 'unsafe-inline';");
    source->OverrideContentSecurityPolicy(
        Directive::kStyleSrc, "style-src 'self' 'unsafe-inline' redoze-untrusted://resources;");
    source->OverrideContentSecurityPolicy(Directive::kFontSrc,
                                          "font-src 'self' data: redoze-untrusted://resources;");
    // Remote images come through the asset proxy alone, and without "data:" in the list inline
    // data images do not load either.
    source->OverrideContentSecurityPolicy(
        Directive::kImgSrc, std::string("img-src 'self' ") + kAssetImageProxyOrigin +
                                " redoze-untrusted://resources;");
  } else if (host == "nft-display") {
    // The image rule for this page is set further down, with its bridge URLs.
    source->OverrideContentSecurityPolicy(Directive::kScriptSrc,
                                          "script-src 'self' redoze-untrusted://resources;");
    source->OverrideContentSecurityPolicy(Directive::kStyleSrc, "style-src 'self' 'unsafe-inline';");
    source->OverrideContentSecurityPolicy(Directive::kFontSrc, "font-src 'self' data:;");
  }
  if (page.load_time_data) {
    source->AddResourceContent(kLoadTimeDataScript,
                               talvex_wallet_resources::LoadTimeDataDeprecatedScript());
  }
  // The bridge URLs the page reads, in its own order.
  if (host == "ledger-bridge") {
    source->AddString("zelkoWalletLedgerBridgeUrl", std::string(kLedgerBridgeUrl));
  } else if (host == "trezor-bridge") {
    source->AddString("zelkoWalletTrezorBridgeUrl", std::string(kTrezorBridgeUrl));
  } else if (host == "market-display") {
    // The market and NFT pages each get the same four bridge URLs, while the line chart received
    // its single one above.
    source->AddString("zelkoWalletTrezorBridgeUrl", std::string(kTrezorBridgeUrl));
    source->AddString("zelkoWalletLedgerBridgeUrl", std::string(kLedgerBridgeUrl));
    source->AddString("zelkoWalletNftBridgeUrl", std::string(kNftBridgeUrl));
    source->AddString("zelkoWalletMarketUiBridgeUrl", std::string(kMarketBridgeUrl));
  } else if (host == "nft-display") {
    source->AddString("zelkoWalletNftBridgeUrl", std::string(kNftBridgeUrl));
    source->AddString("zelkoWalletTrezorBridgeUrl", std::string(kTrezorBridgeUrl));
    source->AddString("zelkoWalletLedgerBridgeUrl", std::string(kLedgerBridgeUrl));
    source->AddString("zelkoWalletMarketUiBridgeUrl", std::string(kMarketBridgeUrl));
    // The "https:" source admits images from any host over HTTPS, unlike the market page's fixed
    // list; plain HTTP images stay blocked.
    source->OverrideContentSecurityPolicy(Directive::kImgSrc, "img-src 'self' https: data:;");
  }
}

}  // namespace

std::vector<std::string> WalletUntrustedHosts() {
  std::vector<std::string> hosts;
  for (const FramePage& page : kPages) {
    hosts.push_back(page.host);
  }
  return hosts;
}

WalletUntrustedUIConfig::WalletUntrustedUIConfig(const std::string& host)
    : content::WebUIConfig("redoze-untrusted", host) {}

WalletUntrustedUIConfig::~WalletUntrustedUIConfig() = default;

// Looks up the row for this configuration's host. A host that is not in the table adds no source.
void WalletUntrustedUIConfig::SetUpDataSource(content::BrowserContext* context) {
  for (const FramePage& page : kPages) {
    if (host() == page.host) {
      AddPage(context, page);
    }
  }
}

void RegisterWalletUntrustedWebUIConfigs() {
  for (const FramePage& page : kPages) {
    content::WebUIConfigMap::GetInstance().AddUntrustedWebUIConfig(
        std::make_unique<WalletUntrustedUIConfig>(page.host));
  }
}

}  // namespace talvex_wallet
