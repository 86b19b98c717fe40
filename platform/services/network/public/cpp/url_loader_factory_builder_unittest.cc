/*
 * Checks the order in which a finished chain sees a request, using factories that log their names
 * instead of loading anything. The factories of a test share its log by raw pointer, so the log
 * must outlive every load started through them.
 */
#include "services/network/public/cpp/url_loader_factory_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"

namespace network {
namespace {

// Writes its name into a shared log, then passes the load on.
class NamedFactory : public SharedURLLoaderFactory {
 public:
  NamedFactory(std::string name, std::vector<std::string>* log,
               scoped_refptr<SharedURLLoaderFactory> next)
      : name_(std::move(name)), log_(log), next_(std::move(next)) {}

  std::unique_ptr<URLLoader> CreateLoaderAndStart(
      const ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& annotation,
      URLLoaderClient* client) override {
    log_->push_back(name_);
    // The last factory has no `next_` and returns a null loader, so the null client that the test
    // passes is never called.
    return next_ ? next_->CreateLoaderAndStart(request, annotation, client) : nullptr;
  }

 private:
  ~NamedFactory() override = default;
  std::string name_;
  std::vector<std::string>* log_;
  scoped_refptr<SharedURLLoaderFactory> next_;
};

// Binds a copy of the name but only the pointer to the log; the factory behind is the one argument
// left for the builder to supply.
URLLoaderFactoryBuilder::Interceptor Named(const char* name, std::vector<std::string>* log) {
  return base::BindOnce(
      [](std::string name, std::vector<std::string>* log,
         scoped_refptr<SharedURLLoaderFactory> next) -> scoped_refptr<SharedURLLoaderFactory> {
        return base::MakeRefCounted<NamedFactory>(name, log, std::move(next));
      },
      std::string(name), log);
}

TEST(URLLoaderFactoryBuilderTest, FirstAppendedSeesRequestsFirstAndTheNetworkLast) {
  std::vector<std::string> log;
  URLLoaderFactoryBuilder builder;
  EXPECT_TRUE(builder.empty());
  builder.Append(Named("first", &log));
  // A step that declines to interpose leaves the chain as it was.
  builder.Append(base::BindOnce(
      [](scoped_refptr<SharedURLLoaderFactory>) -> scoped_refptr<SharedURLLoaderFactory> {
        return nullptr;
      }));
  builder.Append(Named("second", &log));
  // Finish can only be called on an rvalue, hence the move. Here "second" wraps "network", the
  // declining step leaves "second" in place, and "first" wraps "second".
  scoped_refptr<SharedURLLoaderFactory> factory = std::move(builder).Finish(
      base::MakeRefCounted<NamedFactory>("network", &log, nullptr));
  ResourceRequest request;
  request.url = GURL("http://a.test/");
  factory->CreateLoaderAndStart(
      request, net::MutableNetworkTrafficAnnotationTag(TRAFFIC_ANNOTATION_FOR_TESTS), nullptr);
  EXPECT_EQ((std::vector<std::string>{"first", "second", "network"}), log);
}

TEST(URLLoaderFactoryBuilderTest, WithoutStepsTheRealFactoryIsUsed) {
  std::vector<std::string> log;
  auto network = base::MakeRefCounted<NamedFactory>("network", &log, nullptr);
  scoped_refptr<SharedURLLoaderFactory> factory =
      URLLoaderFactoryBuilder().Finish(network);
  // Compares pointers: with no steps the very same object comes back, not a wrapper around it.
  EXPECT_EQ(network.get(), factory.get());
}

}  // namespace
}  // namespace network
