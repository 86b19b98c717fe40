// What the request-path tools share: the platform resource type of a corpus
// request's type word, and a hook delegate that hands out one service.
#ifndef BENCH_ADBLOCK_SERVICE_REQUEST_PATH_SUPPORT_H_
#define BENCH_ADBLOCK_SERVICE_REQUEST_PATH_SUPPORT_H_

#include <string_view>

#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "content/public/common/resource_type.h"

namespace adblock_bench {

// The resource type of an engine request-type word ("script", "xhr", ...);
// a sub-resource for a word without one.
content::ResourceType ResourceTypeForWord(std::string_view type);

// Asks `service` about every request; resolves no canonical names and
// records nothing.
class ServiceHookDelegate : public zelko::AdBlockHookDelegate {
 public:
  explicit ServiceHookDelegate(talvex_shields::AdBlockService* service) : service_(service) {}
  talvex_shields::AdBlockService* GetAdBlockService() override { return service_; }
  zelko::CnameResolver* GetCnameResolver(const zelko::ZelkoRequestInfo&) override {
    return nullptr;
  }
  bool MayUncloak(const zelko::ZelkoRequestInfo&) override { return false; }
  void ReportBlockedResource(const GURL&, int) override {}

 private:
  talvex_shields::AdBlockService* const service_;
};

}  // namespace adblock_bench

#endif  // BENCH_ADBLOCK_SERVICE_REQUEST_PATH_SUPPORT_H_
