// The embedder's utility-process client. Created once per utility context by
// the main delegate; lives until the context ends.
#ifndef CONTENT_PUBLIC_UTILITY_CONTENT_UTILITY_CLIENT_H_
#define CONTENT_PUBLIC_UTILITY_CONTENT_UTILITY_CLIENT_H_

namespace mojo {
class ServiceFactory;
}

namespace content {

class ContentUtilityClient {
 public:
  ContentUtilityClient() = default;
  ContentUtilityClient(const ContentUtilityClient&) = delete;
  ContentUtilityClient& operator=(const ContentUtilityClient&) = delete;
  virtual ~ContentUtilityClient() = default;

  // The utility thread has started.
  virtual void UtilityThreadStarted() {}

  // Adds the embedder's services to those every utility context can run
  // (called once per context, on its sequence).
  virtual void RegisterMainThreadServices(mojo::ServiceFactory& services) {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_UTILITY_CONTENT_UTILITY_CLIENT_H_
