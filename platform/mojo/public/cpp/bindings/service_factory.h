// ServiceFactory: the services a utility context can run, by interface
// name. Each entry makes one implementation per pending receiver it is
// given and keeps it until that receiver's connection closes; then the
// implementation is destroyed and the caller's termination closure runs.
//
//   services.Add<mojom::Foo>(base::BindRepeating(
//       [](mojo::PendingReceiver<mojom::Foo> receiver) {
//         return std::make_unique<FooImpl>(std::move(receiver));
//       }));
//
// An implementation tells of its connection's end through
// SetDisconnectHandler(base::OnceClosure), which it must provide.
// Lives on the utility context's sequence.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SERVICE_FACTORY_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SERVICE_FACTORY_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace mojo {

class ServiceFactory {
 public:
  // Runs a service on `pipe`; `on_gone` runs once the service has ended.
  using Runner =
      base::RepeatingCallback<void(ScopedMessagePipeHandle pipe, base::OnceClosure on_gone)>;

  ServiceFactory() = default;
  ServiceFactory(const ServiceFactory&) = delete;
  ServiceFactory& operator=(const ServiceFactory&) = delete;
  ~ServiceFactory() = default;

  template <typename Interface, typename Impl>
  void Add(base::RepeatingCallback<std::unique_ptr<Impl>(PendingReceiver<Interface>)> make) {
    runners_[Interface::Name_] = base::BindRepeating(
        [](base::RepeatingCallback<std::unique_ptr<Impl>(PendingReceiver<Interface>)> make,
           ScopedMessagePipeHandle pipe, base::OnceClosure on_gone) {
          std::unique_ptr<Impl> impl = make.Run(PendingReceiver<Interface>(std::move(pipe)));
          if (!impl) {
            std::move(on_gone).Run();
            return;
          }
          Impl* raw = impl.release();
          // The implementation owns itself until its connection closes.
          raw->SetDisconnectHandler(base::BindOnce(
              [](Impl* impl, base::OnceClosure on_gone) {
                delete impl;
                std::move(on_gone).Run();
              },
              raw, std::move(on_gone)));
        },
        std::move(make));
  }

  bool CanRunService(std::string_view name) const {
    return runners_.find(std::string(name)) != runners_.end();
  }

  // False (and `on_gone` not run) for a name no entry has.
  bool RunService(std::string_view name, ScopedMessagePipeHandle pipe,
                  base::OnceClosure on_gone) {
    auto it = runners_.find(std::string(name));
    if (it == runners_.end()) return false;
    it->second.Run(std::move(pipe), std::move(on_gone));
    return true;
  }

 private:
  std::map<std::string, Runner> runners_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SERVICE_FACTORY_H_
