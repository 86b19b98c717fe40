// The ipfs namespace: the IPFS preferences of the caller's profile, the
// local node (start, stop, configuration, peers, IPNS keys) and the
// translation of IPFS addresses. The node, its files and the preferences
// belong to the profile's IPFS support; the functions keep nothing. Those
// that wait for the node hold a reference to themselves in the callback.
#ifndef BROWSER_EXTENSIONS_API_IPFS_API_H_
#define BROWSER_EXTENSIONS_API_IPFS_API_H_

#include <string>
#include <vector>

#include "extensions/browser/extension_function.h"

namespace ipfs {
// A forward declaration is enough, as this header only uses a pointer to the service.
class IpfsService;
}

namespace extensions::api {

// Shared checks of the ipfs functions.
class IpfsFunction : public ExtensionFunction {
 protected:
  // Extension functions are reference counted, so the destructor is protected: the object goes
  // when its last reference is dropped, not by a direct delete.
  ~IpfsFunction() override = default;
  // Asked of the calling browser context on every call; nothing is remembered between calls.
  bool IpfsEnabled() const;
  // Null when the profile has none.
  ipfs::IpfsService* Service() const;
};

// Answers a JSON list that pairs each key's name with its id. It needs a launched node even if the
// keys are already in memory.
class IpfsGetIpnsKeysListFunction : public IpfsFunction {
  // The string is the name under which extensions call the function, so changing it changes the
  // interface.
  DECLARE_EXTENSION_FUNCTION("ipfs.getIpnsKeysList", 0)
 protected:
  ~IpfsGetIpnsKeysListFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnKeysLoaded(bool success);
  // Used by the immediate and the delayed answer, so both have the same form.
  std::string KeysJSON() const;
};

// Answers a JSON list with a peer's id as the name and its address as the value. An unreadable
// configuration is an error.
class IpfsGetIpfsPeersListFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getIpfsPeersList", 0)
 protected:
  ~IpfsGetIpfsPeersListFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnConfig(bool success, const std::string& config);
};

// A change of the node's peer list: the configuration is read, changed and
// written back; the answer is whether it was written.
class IpfsPeerChangeFunction : public IpfsFunction {
 protected:
  ~IpfsPeerChangeFunction() override = default;
  ResponseAction Run() override;
  // The changed configuration text; empty when the change does not apply.
  virtual std::string ChangeConfig(const std::string& config) const = 0;

 private:
  // The two replies of one call, in this order. OnWritten() is reached only if there was a changed
  // text to write.
  void OnConfig(bool success, const std::string& config);
  void OnWritten(bool written);
};

// Takes two strings and inherits Run() and both replies; only the change of the text is its own.
class IpfsRemoveIpfsPeerFunction : public IpfsPeerChangeFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.removeIpfsPeer", 0)
 protected:
  ~IpfsRemoveIpfsPeerFunction() override = default;
  std::string ChangeConfig(const std::string& config) const override;
};

// Takes one string, where removal takes two.
class IpfsAddIpfsPeerFunction : public IpfsPeerChangeFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.addIpfsPeer", 0)
 protected:
  ~IpfsAddIpfsPeerFunction() override = default;
  std::string ChangeConfig(const std::string& config) const override;
};

// Takes the new key's name and answers its name and id as one JSON object.
class IpfsAddIpnsKeyFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.addIpnsKey", 0)
 protected:
  ~IpfsAddIpnsKeyFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnKeyGenerated(bool success, const std::string& name, const std::string& id);
};

// Answers a boolean, so a rotation that fails is false and not an error. Errors are left for IPFS
// being off or the service missing.
class IpfsRotateKeyFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.rotateKey", 0)
 protected:
  ~IpfsRotateKeyFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnDone(bool success);
};

// Answers the removed key's name as plain text; a failed removal is an error.
class IpfsRemoveIpnsKeyFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.removeIpnsKey", 0)
 protected:
  ~IpfsRemoveIpnsKeyFunction() override = default;
  ResponseAction Run() override;
 private:
  // The name comes first here, while OnKeyGenerated() takes the success flag first. Each order has
  // to match the callback its manager method expects.
  void OnKeyRemoved(const std::string& name, bool success);
};

// Needs neither the service nor IPFS to be enabled: the list is fixed.
class IpfsGetResolveMethodListFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getResolveMethodList", 0)
 protected:
  ~IpfsGetResolveMethodListFunction() override = default;
  ResponseAction Run() override;
};

// Always answers with a boolean and has no error case.
class IpfsGetIPFSEnabledFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getIPFSEnabled", 0)
 protected:
  ~IpfsGetIPFSEnabledFunction() override = default;
  ResponseAction Run() override;
};

// Answers a plain string and no error, even with IPFS off.
class IpfsGetResolveMethodTypeFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getResolveMethodType", 0)
 protected:
  ~IpfsGetResolveMethodTypeFunction() override = default;
  ResponseAction Run() override;
};

// Answers whether the launch succeeded, once the service has reported back.
class IpfsLaunchFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.launch", 0)
 protected:
  ~IpfsLaunchFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnDone(bool success);
};

// Answers the result the service gives for the stop, also after a wait.
class IpfsShutdownFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.shutdown", 0)
 protected:
  ~IpfsShutdownFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnDone(bool success);
};

// Answers two values, a success flag and the configuration text, so callers must test the first
// before using the second.
class IpfsGetConfigFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getConfig", 0)
 protected:
  ~IpfsGetConfigFunction() override = default;
  ResponseAction Run() override;
 private:
  void OnConfig(bool success, const std::string& config);
};

// Answers at once, without starting the node or reading its configuration.
class IpfsGetExecutableAvailableFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getExecutableAvailable", 0)
 protected:
  ~IpfsGetExecutableAvailableFunction() override = default;
  ResponseAction Run() override;
};

// Takes an address as text and answers its translation for the active gateway, or an error if
// there is none.
class IpfsResolveIPFSURIFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.resolveIPFSURI", 0)
 protected:
  ~IpfsResolveIPFSURIFunction() override = default;
  ResponseAction Run() override;
};

// Answers one JSON object as text, covering the gateway, redirect, storage and resolve method
// preferences.
class IpfsGetSettingsFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.getSettings", 0)
 protected:
  ~IpfsGetSettingsFunction() override = default;
  ResponseAction Run() override;
};

// Takes one of four lower-case names and stores the matching number; an unknown name is an error.
class IpfsSetResolveMethodFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.setResolveMethod", 0)
 protected:
  ~IpfsSetResolveMethodFunction() override = default;
  ResponseAction Run() override;
};

// The address must be http or https with a host. It is not contacted before it is stored;
// validateGatewayUrl is the call that asks the service.
class IpfsSetPublicGatewayFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.setPublicGateway", 0)
 protected:
  ~IpfsSetPublicGatewayFunction() override = default;
  ResponseAction Run() override;
};

// Applies the same rule to the separate gateway for NFTs.
class IpfsSetPublicNFTGatewayFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.setPublicNFTGateway", 0)
 protected:
  ~IpfsSetPublicNFTGatewayFunction() override = default;
  ResponseAction Run() override;
};

// Takes a boolean, which getSettings reports as "auto_redirect_to_configured_gateway".
class IpfsSetAutoRedirectToConfiguredGatewayEnabledFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.setAutoRedirectToConfiguredGatewayEnabled", 0)
 protected:
  ~IpfsSetAutoRedirectToConfiguredGatewayEnabledFunction() override = default;
  ResponseAction Run() override;
};

// Takes a boolean, which getSettings reports as "gateway_auto_fallback_enabled".
class IpfsSetGatewayFallbackEnabledFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.setGatewayFallbackEnabled", 0)
 protected:
  ~IpfsSetGatewayFallbackEnabledFunction() override = default;
  ResponseAction Run() override;
};

// Answers true or false after the service's check and leaves the stored gateways as they are.
class IpfsValidateGatewayUrlFunction : public IpfsFunction {
  DECLARE_EXTENSION_FUNCTION("ipfs.validateGatewayUrl", 0)
 protected:
  ~IpfsValidateGatewayUrlFunction() override = default;
  ResponseAction Run() override;

 private:
  void OnDone(bool success);
};

}  // namespace extensions::api

#endif  // BROWSER_EXTENSIONS_API_IPFS_API_H_
