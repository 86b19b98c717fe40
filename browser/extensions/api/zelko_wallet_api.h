// zelkoWallet: ready and notifyWalletUnlock (both refuse Tor windows), and
// getWalletSeed, the legacy wallet extension's seed derived from the
// profile's sealed root seed under the key it hands in.
#ifndef BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_
#define BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_

#include "extensions/browser/extension_function.h"

namespace extensions::api {

inline constexpr char kNotAvailableInTorError[] = "Not available in Tor context";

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

class ZelkoWalletGetWalletSeedFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoWallet.getWalletSeed", 0)
 protected:
  ~ZelkoWalletGetWalletSeedFunction() override = default;
  ResponseAction Run() override;
};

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

}  // namespace extensions::api

#endif  // BROWSER_EXTENSIONS_API_ZELKO_WALLET_API_H_
