// Registration of the ad-block data components (resources, catalogue and
// every filter list) with the component updater. Each component installs in
// a directory named after its identifier; the ready callback hears every
// installed version's directory on the main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_INSTALLER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_INSTALLER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "components/component_updater/component_installer.h"

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_shields {

using OnComponentReadyCallback = base::RepeatingCallback<void(const base::FilePath&)>;

// The component names are labels: they go to the updater through GetName and into the log when a
// key is refused. They take no part in the key check.
inline constexpr char kAdBlockResourceComponentName[] = "Talvex Ad Block Resources Library";
// An identifier is derived from the SHA-256 of the decoded key below it, so the two belong
// together. If one is replaced without the other, RegisterComponent logs an error and registers
// nothing.
inline constexpr char kAdBlockResourceComponentId[] = "hhhbaiabfgfehgeagoabmapokajdgbhi";
// The adjacent literals join into a single base64 text with nothing between them. Losing or
// altering a piece gives another hash, or a key that does not decode.
inline constexpr char kAdBlockResourceComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAxxGRoT+ww2L+hpn/wqDvj/X1RTraDvVrUbG5Crlq3stAYg"
    "fmlNA9+jcKjW9wS/wyqG+BGMq3twFbCzfGpDMvvoJ/7z752pvtgDPFYbgk9661Ha8hoz+se1FZFid3TdM0BDQSv4n9"
    "N0LMzTKzOYJa+PX/VaUpqwOgOfP+/k2t3XB0+6lDDrQgcqWNlJTnKetWl68pv7Dffa25nMQTRZj2jzNyQiU4FD6STR"
    "LQkEu8Ck/DUfGHEfUZUekVyn2+Ttb4aSJSsS67xseOJeMd7iA4x5/hP/Ku7ZDEq+Rrx0vKXi4tQl3566D818KsORne"
    "t7D68i7FdXsL1GOW9BoM1d9j7wIDAQAB";

inline constexpr char kAdBlockFilterListCatalogComponentName[] = "Talvex Ad Block List Catalog";
// Also names the directory the catalogue is installed in, so a new identifier means a new
// directory.
inline constexpr char kAdBlockFilterListCatalogComponentId[] = "ieembloigmheglmcppadjlejakfhmdfa";
// Passed by RegisterCatalogComponent together with the identifier and the name above.
inline constexpr char kAdBlockFilterListCatalogComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAoQxlOiqiwtp+K/UGg/2qKGojyNFP3ZDFk60Oz8P7gH7Hl7"
    "FBgK7i2wKpQzhLT++dqaUJXjy7tVenCZSeuwweMS+5PZprnCBGkxOxMFqliUJT9fontgbJu8UXiZ4o5Pe5Oqe0dQLv"
    "xV2RuTSVlFvonSUoZl6p2w3OaXyPbTpebVDS1Ic3WxVBnpQec+Q2tSj0ZNs6aM6IfBl+kmYYkOOc9gYAc+DU70kBM0"
    "9WrQzUymUnBySWqbU0+fxpehxrEorlh4a2HIAIf9kTehTxMkdLzFhRs+aVjoEpjAcKYPpdLZl80fHoeRa0aw5YU5Oz"
    "VSPrbb3b6qZrhMjLV0lM3+T0rwIDAQAB";

inline constexpr char kAdBlockDefaultComponentName[] = "Talvex Ad Block Updater";
// Identifier and key of this component must match in the same way as those of the resources
// component.
inline constexpr char kAdBlockDefaultComponentId[] = "laieagplofjoedmpenhgkeplfdfockep";
inline constexpr char kAdBlockDefaultComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA6+kIXpAcj0GcbA7JNtw9FfaXSDFxKbCwr932O7ldCTN5iH"
    "YJ49roZcrq9yQvm8aStCaHXA6/9uWYUMl8dhC2Sz11P1EOc5vUL17IKBRW5eVSWXrPzn9oKHOsvQzElwd3lrPIQ1b8"
    "qVUvrUQXk/58DZbKP8jHVxoPa1+e64FVRT6uru4IFB7kTajQla3oMQI5Hu1p9/Pgvf1N6pILM1iC8bKOHIRprqc2V+"
    "Cq075OMppXaRC029afk1PzAAFUdznQYjnqCY9xfR5Y/ygVZPguItvngvQS3uzftvioKdhksGDwwcP50p9FIlZejCAj"
    "nPeZcoFiJW3KyGn0J71mkIQCwwIDAQAB";

inline constexpr char kAdBlockFirstPartyFiltersComponentName[] =
    "Talvex Ad Block First Party Filters";
// Changing this identifier requires the key that produces it, as for the other components here.
inline constexpr char kAdBlockFirstPartyFiltersComponentId[] = "lebmiccgchkdobgbbdicjfoigiaamgch";
inline constexpr char kAdBlockFirstPartyFiltersComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAnIIRByFly/U7u303CGHanKXQAyc5GB0+BlPlHXcalaH3tX"
    "2ilAK5kSvREpDWYIL555/QmzBYJho1pfTMoEuUF2WH2n4RMInRLr8kPHn1ypUV0etZ7HQ7C85WHwDeDYjH6yGpPqxn"
    "bw1xPlBa7fZqxZ6dOvn/ijaw12zaAykMyqFg8rjXVZYFkAXjJ392HMDrm3jaTOPNJH9wCY/mNHfkFLCBAuGIlXGXjz"
    "VGG5YEID0z8KqSMtdYB8SAcT89ZrYIzvXLNijXXBPr7um+HkOzMCmh7zZyBGgSFjlclmx5YfGZBBW63+3I3jnN1wUN"
    "TCZ6FH6P/Nlv1ING2KJ/e+q0BQIDAQAB";

// The product's own list of the catalogue.
inline constexpr char kTalvexListComponentId[] = "pdebikefgedbnmeandmglcenpbakhidm";
// Used with the identifier above for the built-in catalogue entry that the service manager puts in
// front of the downloaded ones. The title is set there, which is why no name constant stands
// beside it.
inline constexpr char kTalvexListComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA1pFarFvFuSUCYVbLTXqnFMYKvp4HQe6jaoKAOJjGztrx0F"
    "LsNHWLM6yXZ9dN8pbpjmsodzWDk3riFw8ZQzEF2OfePMIcoQ9SRfiHE27xMzN+7IyhKVV33srwe8Z6IAlPfpHxnS21"
    "w3kBWOE6EVMIqNeDPUKa5OjpCCyMnbAZa8z+rJnX9sRD34oSNL2souLDsHEqKj6Vpdp7Zr7icTec3SxlzFPEbh6byx"
    "dNPYaoPZXotZuJost2iSDbPlD8tRXSKT38r40F/VzDD30vbKQuV8FesiAFYVO04iVGOM3E8/DjhD/ngIhGLw3oF6kx"
    "4nCy52KemllzJKIXvEbp8ZU+8QIDAQAB";

// The installer policy of every ad-block component.
class AdBlockComponentPolicy : public component_updater::ComponentInstallerPolicy {
 public:
  // Takes the key as base64 text and hashes it at once. It does not compare the result with
  // component_id; a caller must do that through GetHash before handing the policy to an installer.
  AdBlockComponentPolicy(const std::string& component_id, const std::string& component_name,
                         const std::string& base64_public_key,
                         OnComponentReadyCallback ready_callback);
  // A policy has one owner at a time and is moved into its installer by unique pointer, so copies
  // are ruled out.
  AdBlockComponentPolicy(const AdBlockComponentPolicy&) = delete;
  AdBlockComponentPolicy& operator=(const AdBlockComponentPolicy&) = delete;
  ~AdBlockComponentPolicy() override;

  // Neither the manifest nor the directory is looked at; every installation is reported as valid.
  bool VerifyInstallation(const base::Value::Dict& manifest,
                          const base::FilePath& install_dir) const override;
  // False keeps these components outside the group policy that can switch component updates off.
  bool SupportsGroupPolicyEnabledComponentUpdates() const override;
  bool RequiresNetworkEncryption() const override;
  // The custom steps for installing and removing are empty, since these components keep nothing
  // outside their own directory that this class would have to set up or clear.
  update_client::CrxInstaller::Result OnCustomInstall(const base::Value::Dict& manifest,
                                                      const base::FilePath& install_dir) override;
  void OnCustomUninstall() override;
  // Only the directory is passed on. A listener that needs the version or the manifest would
  // require a different callback type.
  void ComponentReady(const base::Version& version, const base::FilePath& install_dir,
                      base::Value::Dict manifest) override;
  // The path is relative and consists of the identifier alone; the updater places it under its own
  // root for components.
  base::FilePath GetRelativeInstallDir() const override;
  // Overwrites the vector with a copy of the stored hash. The pointer must not be null, and an
  // empty result means that the key could not be decoded.
  void GetHash(std::vector<uint8_t>* hash) const override;
  std::string GetName() const override;
  component_updater::InstallerAttributes GetInstallerAttributes() const override;
  bool IsZelkoComponent() const override;

 private:
  // Serves as the directory name. It is fixed for the life of the policy, as a change would
  // separate the component from its installed files.
  const std::string component_id_;
  const std::string component_name_;
  // May be null, in which case a ready component is ignored. It is repeating because one policy
  // can see several versions during a run.
  OnComponentReadyCallback ready_callback_;
  // SHA-256 of the decoded public key; empty for a key that does not decode.
  std::vector<uint8_t> component_hash_;
};

// Each registers one component and then asks for an immediate update of it.
// Without a component update service they only drop the callback.
void RegisterResourcesComponent(component_updater::ComponentUpdateService* cus,
                                OnComponentReadyCallback callback);
// Identifier, name and key are the catalogue constants above, so the caller supplies only the
// service and the callback. The directory it receives is the one holding the installed catalogue.
void RegisterCatalogComponent(component_updater::ComponentUpdateService* cus,
                              OnComponentReadyCallback callback);
// For lists whose identity is known only at run time, such as catalogue entries. The key is base64
// text and must be the one the identifier was derived from, otherwise the callback is dropped
// without being run.
void RegisterFilterListComponent(component_updater::ComponentUpdateService* cus,
                                 const std::string& component_public_key,
                                 const std::string& component_id,
                                 const std::string& component_name,
                                 OnComponentReadyCallback callback);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_INSTALLER_H_
