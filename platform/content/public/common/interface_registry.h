// Interfaces an object offers by name, each bound from a message pipe that
// arrives from the other side: a render thread's and a render frame's
// registries of interfaces the browser binds (the "associated" ones of the
// real platform), and a frame host's broker of interfaces the renderer
// asks for. A name without a binder drops the pipe, which closes the
// caller's end.
//
// Lives on its owner's sequence.
#ifndef CONTENT_PUBLIC_COMMON_INTERFACE_REGISTRY_H_
#define CONTENT_PUBLIC_COMMON_INTERFACE_REGISTRY_H_

#include <map>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace content {

class InterfaceRegistry {
 public:
  using Binder = base::RepeatingCallback<void(mojo::ScopedMessagePipeHandle)>;

  InterfaceRegistry();
  InterfaceRegistry(const InterfaceRegistry&) = delete;
  InterfaceRegistry& operator=(const InterfaceRegistry&) = delete;
  ~InterfaceRegistry();

  // A later binder for the same name replaces the earlier.
  void AddInterface(const std::string& name, Binder binder);
  template <typename Interface>
  void AddInterface(base::RepeatingCallback<void(mojo::PendingReceiver<Interface>)> binder) {
    AddInterface(Interface::Name_,
                 base::BindRepeating(
                     [](const base::RepeatingCallback<void(mojo::PendingReceiver<Interface>)>& b,
                        mojo::ScopedMessagePipeHandle pipe) {
                       b.Run(mojo::PendingReceiver<Interface>(std::move(pipe)));
                     },
                     std::move(binder)));
  }
  void RemoveInterface(const std::string& name);
  bool HasInterface(const std::string& name) const { return binders_.count(name) > 0; }

  // Binds `pipe` to the interface `name`; false (and the pipe closed) when
  // nothing is registered under it.
  bool TryBindInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe);

 private:
  std::map<std::string, Binder> binders_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_INTERFACE_REGISTRY_H_
