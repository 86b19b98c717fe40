#include "components/body_sniffer/body_sniffing_throttle.h"

#include <utility>

#include "base/logging.h"
#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "components/body_sniffer/body_sniffer_url_loader_factory.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace body_sniffer {
namespace {

// The throttle's handlers, handed to the one load it sniffs.
class HandlerHolder : public base::RefCounted<HandlerHolder> {
 public:
  explicit HandlerHolder(std::vector<std::unique_ptr<BodyHandler>> handlers)
      : handlers_(std::move(handlers)) {}
  std::vector<std::unique_ptr<BodyHandler>> Take(const network::ResourceRequest&) {
    return std::move(handlers_);
  }

 private:
  friend class base::RefCounted<HandlerHolder>;
  ~HandlerHolder() = default;
  std::vector<std::unique_ptr<BodyHandler>> handlers_;
};

}  // namespace

BodySniffingThrottle::BodySniffingThrottle(scoped_refptr<base::SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {}

BodySniffingThrottle::~BodySniffingThrottle() = default;

void BodySniffingThrottle::AddHandler(std::unique_ptr<BodyHandler> handler) {
  if (handler) {
    handlers_.push_back(std::move(handler));
  }
}

scoped_refptr<network::SharedURLLoaderFactory> BodySniffingThrottle::InterceptLoaderFactory(
    scoped_refptr<network::SharedURLLoaderFactory> next) {
  DCHECK(!task_runner_ || task_runner_->RunsTasksInCurrentSequence());
  if (handlers_.empty()) {
    return next;
  }
  auto holder = base::MakeRefCounted<HandlerHolder>(std::move(handlers_));
  return base::MakeRefCounted<BodySnifferURLLoaderFactory>(
      base::BindRepeating(&HandlerHolder::Take, holder), std::move(next));
}

}  // namespace body_sniffer
