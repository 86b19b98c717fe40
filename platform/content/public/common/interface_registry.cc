/*
 * Maps interface names to binders and hands an arriving pipe to the binder of its name, on one
 * sequence.
 */
#include "content/public/common/interface_registry.h"

namespace content {

InterfaceRegistry::InterfaceRegistry() = default;
InterfaceRegistry::~InterfaceRegistry() = default;

void InterfaceRegistry::AddInterface(const std::string& name, Binder binder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  binders_[name] = std::move(binder);
}

void InterfaceRegistry::RemoveInterface(const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  binders_.erase(name);
}

bool InterfaceRegistry::TryBindInterface(const std::string& name,
                                         mojo::ScopedMessagePipeHandle pipe) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = binders_.find(name);
  if (it == binders_.end()) {
    // `pipe` was taken by value, so it is destroyed on this return.
    return false;
  }
  // The binder is repeating: it stays registered for further pipes.
  it->second.Run(std::move(pipe));
  return true;
}

}  // namespace content
