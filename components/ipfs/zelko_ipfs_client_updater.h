// The consumer of the IPFS node program component: registers the component
// when an IPFS service asks for it, finds the program in the installed
// folder, makes it executable and hands its path to its observers (the
// profiles' IPFS services); passes the component's installation events on.
//
// One per browser process; lives on the UI thread. File work runs on its
// own blocking sequence.
#ifndef COMPONENTS_IPFS_ZELKO_IPFS_CLIENT_UPDATER_H_
#define COMPONENTS_IPFS_ZELKO_IPFS_CLIENT_UPDATER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/zelko_component_updater/zelko_component.h"

namespace base {
class SequencedTaskRunner;
}

namespace ipfs {

inline constexpr char kIpfsClientComponentName[] = "Zelko IPFS Client Updater (Mac)";
inline constexpr char kIpfsClientComponentId[] = "ipjnoihenbppmdfdbaiimgifokmmfljp";
inline constexpr char kIpfsClientComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA22YdkHoVo574QE8g3yUoE3DwNRu0pSJ6QjPkuXjh26mj"
    "ba6aYoKf5wGXfN4fqcGrSOVfLr/i0QiTQHr6DU//L/wmlWh72CdAqrUsRf4HtdwTKdfYjRZF5FQM2V/xNJIX3Q4I"
    "PLrbI+uDxwDq4g3nGn8ZEV94N+RrhQ/3TIDO8a7IDQ/rrN2Aj1UhM0e2Aw6KEG32v8fS3Ewbf8jT7MZA9CsJ49K2"
    "m3o8nJoV+VkSriHKXZ0ZI9wzum9EUPNGPSe3ayZqf0dZHS6S8AdmCv/6/I5cKKCeWNXt0jM6/W5e735lye4+FrDd"
    "c2U+2OaEyMEzzSxd3w0JpaNxFjPi+yCVHQIDAQAB";

class ZelkoIpfsClientUpdater : public zelko_component_updater::ZelkoComponent,
                               public zelko_component_updater::ZelkoComponent::ComponentObserver {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // The node program was found and made executable.
    virtual void OnExecutableReady(const base::FilePath& path) = 0;
    // Every component-updater event of the node program's component.
    virtual void OnInstallationEvent(ComponentObserver::Events event) = 0;
  };

  // `delegate` must outlive the updater. `user_data_dir` is the browser's
  // user-data directory; the component lives in the folder named after its
  // identifier inside the component updater's folder there, where earlier
  // runs installed it.
  ZelkoIpfsClientUpdater(Delegate* delegate, const base::FilePath& user_data_dir);
  ZelkoIpfsClientUpdater(const ZelkoIpfsClientUpdater&) = delete;
  ZelkoIpfsClientUpdater& operator=(const ZelkoIpfsClientUpdater&) = delete;
  ~ZelkoIpfsClientUpdater() override;

  // Registers the component once; again only after an update error.
  void Register();
  // Deletes the installed component's folder.
  void Cleanup();
  // Empty until the program has been found.
  base::FilePath GetExecutablePath() const;
  // Where the component installs; the only folder node programs run from.
  base::FilePath GetComponentDirectory() const;
  // The same for a browser whose user-data directory is `user_data_dir`.
  static base::FilePath ComponentDirectoryFor(const base::FilePath& user_data_dir);
  bool IsRegistered() const { return registered_; }
  base::WeakPtr<ZelkoIpfsClientUpdater> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // ComponentObserver:
  void OnEvent(Events event, const std::string& id) override;

  // The program in `install_dir`: the first file named like
  // "go-ipfs_v0.18.1_darwin-amd64", made executable; empty when there is
  // none or it cannot be made executable. Blocks.
  static base::FilePath InitExecutablePath(const base::FilePath& install_dir);

 protected:
  // zelko_component_updater::ZelkoComponent:
  void OnComponentReady(const std::string& component_id, const base::FilePath& install_dir,
                        const std::string& manifest) override;

 private:
  void SetExecutablePath(const base::FilePath& path);

  SEQUENCE_CHECKER(sequence_checker_);
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  bool registered_ = false;
  bool observing_updater_ = false;
  const base::FilePath user_data_dir_;
  base::FilePath executable_path_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<ZelkoIpfsClientUpdater> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_ZELKO_IPFS_CLIENT_UPDATER_H_
