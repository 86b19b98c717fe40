// zelkoWallet: the legacy wallet extension's link to the browser. loadUI
// waits for the extension to start, ready (sent by the started extension)
// answers the waiting call; ready and notifyWalletUnlock refuse Tor windows;
// getWalletSeed derives the extension's seed from the profile's sealed root
// seed under the key it hands in; the rest read the wallet's settings.
#ifndef BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_
#define BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_

#include "extensions/browser/extension_function.h"

namespace extensions::api {

// Shared by ready and notifyWalletUnlock, so a page can compare against one text for both.
inline constexpr char kNotAvailableInTorError[] = "Not available in Tor context";

// Like the other functions here it is reference counted, hence the protected destructor: the
// object goes with its last reference and is not deleted directly.
class ZelkoWalletReadyFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.ready", 0)
 protected:
  ~ZelkoWalletReadyFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletNotifyWalletUnlockFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.notifyWalletUnlock", 0)
 protected:
  ~ZelkoWalletNotifyWalletUnlockFunction() override = default;
  ResponseAction Run() override;
};

// Takes one blob and gives one back. A failure reaches a callback through runtime.lastError and a
// promise as a rejection.
class ZelkoWalletGetWalletSeedFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getWalletSeed", 0)
 protected:
  ~ZelkoWalletGetWalletSeedFunction() override = default;
  ResponseAction Run() override;
};

// Run does not look at the calling context, so each profile gets the same answer; the same holds
// for getZelkoKey below.
class ZelkoWalletGetProjectIDFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getProjectID", 0)
 protected:
  ~ZelkoWalletGetProjectIDFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletGetZelkoKeyFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getZelkoKey", 0)
 protected:
  ~ZelkoWalletGetZelkoKeyFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletShouldPromptForSetupFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.shouldPromptForSetup", 0)
 protected:
  ~ZelkoWalletShouldPromptForSetupFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletResetWalletFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.resetWallet", 0)
 protected:
  ~ZelkoWalletResetWalletFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletGetWeb3ProviderFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getWeb3Provider", 0)
 protected:
  ~ZelkoWalletGetWeb3ProviderFunction() override = default;
  ResponseAction Run() override;
};

// Differs from getWeb3Provider in kind: that one names the extension that answers now, this one
// lists the settings a user can choose from.
class ZelkoWalletGetWeb3ProviderListFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getWeb3ProviderList", 0)
 protected:
  ~ZelkoWalletGetWeb3ProviderListFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoWalletIsNativeWalletEnabledFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.isNativeWalletEnabled", 0)
 protected:
  ~ZelkoWalletIsNativeWalletEnabledFunction() override = default;
  ResponseAction Run() override;
};

// The one function here that can answer after Run has returned. Between the two the object lives
// by the reference bound into its callback, so binding a plain pointer instead would let it be
// destroyed before it answers.
class ZelkoWalletLoadUIFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.loadUI", 0)
 protected:
  ~ZelkoWalletLoadUIFunction() override = default;
  ResponseAction Run() override;

 private:
  // Must run at most once for a call, since a function responds once. Binding it as a OnceClosure
  // keeps to that, and Run does not bind it when it has answered already.
  void OnExtensionReady();
};

}  // namespace extensions::api

#endif  // BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_
