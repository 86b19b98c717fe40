// talvex_drm.mojom.TalvexDRM: one fire-and-forget method, refusals named by
// the interface.
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
#include "components/talvex_drm/talvex_drm.mojom-talvex_drm-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/associated_receiver.h"
#include "mojo/public/cpp/bindings/associated_remote.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace talvex_drm::mojom {
namespace {

class Drm : public TalvexDRM {
 public:
  // The method has no reply, so a count on the receiving side is the only sign that a call
  // arrived.
  void NotifyWidevineRequest() override { ++requests; }
  int requests = 0;
};

TEST(TalvexDrmMojomTest, OnlyOrdinalZeroWithoutFlagsIsAccepted) {
  internal::TalvexDRM_NotifyWidevineRequest_Params params;
  std::vector<uint8_t> good = mojo::test::BuildMessageBytes(0, 0, params);
  // The method takes no parameters, so the payload is just the 8-byte struct header: size and
  // version, four bytes each.
  EXPECT_EQ(mojo::test::PayloadOf(good).size(), 8u);
  EXPECT_TRUE(mojo::test::ValidateRequest<TalvexDRM>(good).accepted);

  std::vector<uint8_t> other = good;
  // Offset 12 of the message header holds the method ordinal. Writing 1 there names a method the
  // interface does not have, while the rest of the message stays valid.
  mojo::test::PutU32(other, 12, 1);
  mojo::test::ValidationOutcome outcome = mojo::test::ValidateRequest<TalvexDRM>(other);
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.report,
            "Validation failed for talvex_drm.mojom.TalvexDRM "
            "[VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]");

  // The ordinal is right here, but the flag asks for a reply that this method never gives, so the
  // message must be refused.
  std::vector<uint8_t> with_reply = mojo::test::BuildMessageBytes(
      0, mojo::Message::kFlagExpectsResponse, params);
  EXPECT_FALSE(mojo::test::ValidateRequest<TalvexDRM>(with_reply).accepted);
}

TEST(TalvexDrmMojomTest, FrameAssociatedCallsArrive) {
  base::test::TaskEnvironment task_environment;
  Drm impl;
  mojo::AssociatedRemote<TalvexDRM> remote;
  mojo::AssociatedReceiver<TalvexDRM> receiver(&impl,
                                               remote.BindNewEndpointAndPassDedicatedReceiver());
  remote->NotifyWidevineRequest();
  remote->NotifyWidevineRequest();
  // Calls are only queued when made. The flush waits until both have been delivered; without it
  // the count could still be 0.
  remote.FlushForTesting();
  EXPECT_EQ(impl.requests, 2);
}

}  // namespace
}  // namespace talvex_drm::mojom
