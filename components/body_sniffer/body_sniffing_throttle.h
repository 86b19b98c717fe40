// A URL-loader throttle that gives its body handlers the response body
// before the page gets it: when the load goes to the network it puts a body
// sniffer, holding its handlers, in front of the load's factory. With no
// handler it changes nothing.
//
// Lives on the loader's sequence (`task_runner`'s), as its load does.
#ifndef COMPONENTS_BODY_SNIFFER_BODY_SNIFFING_THROTTLE_H_
#define COMPONENTS_BODY_SNIFFER_BODY_SNIFFING_THROTTLE_H_

#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "components/body_sniffer/body_handler.h"
#include "content/public/common/url_loader_throttle.h"

namespace body_sniffer {

class BodySniffingThrottle : public content::URLLoaderThrottle {
 public:
  explicit BodySniffingThrottle(scoped_refptr<base::SequencedTaskRunner> task_runner);
  BodySniffingThrottle(const BodySniffingThrottle&) = delete;
  BodySniffingThrottle& operator=(const BodySniffingThrottle&) = delete;
  ~BodySniffingThrottle() override;

  // Before the load starts; the handlers read in the order added.
  void AddHandler(std::unique_ptr<BodyHandler> handler);
  size_t handler_count() const { return handlers_.size(); }

  // content::URLLoaderThrottle:
  scoped_refptr<network::SharedURLLoaderFactory> InterceptLoaderFactory(
      scoped_refptr<network::SharedURLLoaderFactory> next) override;

 private:
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  std::vector<std::unique_ptr<BodyHandler>> handlers_;
};

}  // namespace body_sniffer

#endif  // COMPONENTS_BODY_SNIFFER_BODY_SNIFFING_THROTTLE_H_
