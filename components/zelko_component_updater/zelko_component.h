// The base of the product's data components: a consumer names its component
// (name, id, base64 DER public key), calls Register(), and hears
// OnComponentReady() with the install directory each time a version is
// ready.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/update_client/update_client.h"

class PrefService;

namespace base {
class SequencedTaskRunner;
}

namespace zelko_component_updater {

// Keeps one registration's strings at a time: a second Register() overwrites them, and
// Unregister() then acts on the newer id. Callbacks bound earlier still carry the id they were
// bound with.
class ZelkoComponent {
 public:
  using ReadyCallback =
      base::RepeatingCallback<void(const base::FilePath& install_dir, const std::string& manifest)>;
  using ComponentObserver = update_client::UpdateClient::Observer;

  // How a component reaches the component updater.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void Register(const std::string& component_name,
                          const std::string& component_base64_public_key,
                          base::OnceClosure registered_callback, ReadyCallback ready_callback) = 0;
    // Takes the id while Register() takes the key, so both must describe the same component. False
    // for an id that is not registered.
    [[nodiscard]] virtual bool Unregister(const std::string& component_id) = 0;
    virtual void OnDemandUpdate(const std::string& component_id) = 0;
    virtual void AddObserver(ComponentObserver* observer) = 0;
    virtual void RemoveObserver(ComponentObserver* observer) = 0;
    virtual scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() = 0;
    virtual const std::string& locale() const = 0;
    virtual PrefService* local_state() = 0;
  };

  // `delegate` outlives the component.
  explicit ZelkoComponent(Delegate* delegate);
  ZelkoComponent(const ZelkoComponent&) = delete;
  ZelkoComponent& operator=(const ZelkoComponent&) = delete;
  virtual ~ZelkoComponent();

  // `component_id` must be the id `component_base64_public_key` yields.
  void Register(const std::string& component_name, const std::string& component_id,
                const std::string& component_base64_public_key);

  // Uses the id stored by Register(), so call that first. The delegate's answer is passed on and
  // must not be ignored.
  [[nodiscard]] bool Unregister();

 protected:
  // Does nothing by default. An override may run several times in the component's life, once for
  // each ready version, and should replace what it loaded before.
  virtual void OnComponentReady(const std::string& component_id,
                                const base::FilePath& install_dir, const std::string& manifest);

  Delegate* delegate() { return delegate_; }
  const std::string& component_id() const { return component_id_; }

 private:
  // Static, with the delegate passed in, because it may run after the component is gone.
  static void OnComponentRegistered(Delegate* delegate, const std::string& component_id);
  static void OnComponentReadyForward(base::WeakPtr<ZelkoComponent> component,
                                      const std::string& component_id,
                                      const base::FilePath& install_dir,
                                      const std::string& manifest);

  std::string component_name_;
  std::string component_id_;
  std::string component_base64_public_key_;
  // Not owned, and checked for null in the constructor.
  Delegate* const delegate_;
  // Stays the last member: members are destroyed in reverse order, so weak pointers turn null
  // before the strings above go away.
  base::WeakPtrFactory<ZelkoComponent> weak_factory_{this};
};

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_H_
