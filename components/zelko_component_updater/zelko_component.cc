/*
 * Carries a consumer's name, id and key into the component updater and routes two answers back.
 * Register() stores the strings and hands the delegate two callbacks. The first runs when the
 * registration is done and asks for an update of the same id; the second runs for a ready version
 * and passes it to the virtual OnComponentReady() while the component still exists.
 */
#include "components/zelko_component_updater/zelko_component.h"

#include "base/functional/bind.h"
#include "base/logging.h"

namespace zelko_component_updater {

ZelkoComponent::ZelkoComponent(Delegate* delegate) : delegate_(delegate) {
  CHECK(delegate_);
}

ZelkoComponent::~ZelkoComponent() = default;

void ZelkoComponent::Register(const std::string& component_name, const std::string& component_id,
                              const std::string& component_base64_public_key) {
  VLOG(2) << "register component: " << component_id;
  component_name_ = component_name;
  component_id_ = component_id;
  component_base64_public_key_ = component_base64_public_key;
  // Binds the delegate instead of `this`, so the update request goes out even if the component is
  // destroyed before its registration finishes.
  base::OnceClosure registered_callback =
      base::BindOnce(&ZelkoComponent::OnComponentRegistered, delegate_, component_id_);
  ReadyCallback ready_callback = base::BindRepeating(
      &ZelkoComponent::OnComponentReadyForward, weak_factory_.GetWeakPtr(), component_id_);
  delegate_->Register(component_name_, component_base64_public_key_,
                      std::move(registered_callback), std::move(ready_callback));
}

bool ZelkoComponent::Unregister() {
  return delegate_->Unregister(component_id_);
}

void ZelkoComponent::OnComponentReady(const std::string& component_id,
                                      const base::FilePath& install_dir,
                                      const std::string& manifest) {}

// static
void ZelkoComponent::OnComponentRegistered(Delegate* delegate, const std::string& component_id) {
  VLOG(2) << "component registered: " << component_id;
  delegate->OnDemandUpdate(component_id);
}

// static
void ZelkoComponent::OnComponentReadyForward(base::WeakPtr<ZelkoComponent> component,
                                             const std::string& component_id,
                                             const base::FilePath& install_dir,
                                             const std::string& manifest) {
  // The weak pointer is an ordinary bound argument of a static function, so its death does not
  // cancel the callback; without this test the call below would dereference null.
  if (!component) {
    return;
  }
  VLOG(2) << "component ready: " << manifest;
  component->OnComponentReady(component_id, install_dir, manifest);
}

}  // namespace zelko_component_updater
