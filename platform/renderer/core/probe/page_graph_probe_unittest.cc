#include "renderer/core/probe/page_graph_probe.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace probe {
namespace {

// Tells which agents heard a node insertion, in order.
class NamedAgent : public PageGraphAgent {
 public:
  NamedAgent(int name, std::vector<int>* heard) : name_(name), heard_(heard) {}
  void NodeInserted(dom::Node* node) override { heard_->push_back(name_); }

 private:
  const int name_;
  std::vector<int>* const heard_;
};

std::vector<int> Heard(ProbeSink* sink, std::vector<int>& heard) {
  heard.clear();
  Dispatch(sink, [](PageGraphAgent* agent) { agent->NodeInserted(nullptr); });
  return heard;
}

// An agent hears its sink exactly while its registration lives, in the
// order of registration; the process-wide flag follows.
TEST(PageGraphProbeTest, AnAgentHearsItsSinkWhileItsRegistrationLives) {
  std::vector<int> heard;
  NamedAgent one(1, &heard);
  NamedAgent two(2, &heard);
  ProbeSink sink;
  EXPECT_FALSE(PageGraphAgentsExist());
  std::unique_ptr<PageGraphAgentRegistration> first = sink.AddPageGraphAgent(&one);
  ASSERT_TRUE(first);
  EXPECT_TRUE(PageGraphAgentsExist());
  std::unique_ptr<PageGraphAgentRegistration> second = sink.AddPageGraphAgent(&two);
  ASSERT_TRUE(second);
  EXPECT_EQ(Heard(&sink, heard), (std::vector<int>{1, 2}));
  // Added again: no second place; the first registration holds it.
  EXPECT_FALSE(sink.AddPageGraphAgent(&one));
  EXPECT_FALSE(sink.AddPageGraphAgent(nullptr));
  EXPECT_EQ(Heard(&sink, heard), (std::vector<int>{1, 2}));
  first.reset();
  EXPECT_EQ(Heard(&sink, heard), (std::vector<int>{2}));
  EXPECT_TRUE(PageGraphAgentsExist());
  second.reset();
  EXPECT_EQ(sink.page_graph_agent_count(), 0u);
  EXPECT_FALSE(PageGraphAgentsExist());
}

// A registration that outlives its sink goes quietly, and the process-wide
// flag drops with the sink.
TEST(PageGraphProbeTest, ARegistrationMayOutliveItsSink) {
  std::vector<int> heard;
  NamedAgent one(1, &heard);
  auto sink = std::make_unique<ProbeSink>();
  std::unique_ptr<PageGraphAgentRegistration> registration = sink->AddPageGraphAgent(&one);
  ASSERT_TRUE(registration);
  EXPECT_TRUE(PageGraphAgentsExist());
  sink.reset();
  EXPECT_FALSE(PageGraphAgentsExist());
  registration.reset();
  EXPECT_FALSE(PageGraphAgentsExist());
}

// An agent added during a dispatch is heard from the next event on.
TEST(PageGraphProbeTest, AnAgentAddedDuringADispatchHearsTheNextEvent) {
  std::vector<int> heard;
  NamedAgent late(2, &heard);
  ProbeSink sink;
  std::unique_ptr<PageGraphAgentRegistration> late_registration;
  class AddingAgent : public PageGraphAgent {
   public:
    AddingAgent(ProbeSink* sink, PageGraphAgent* late,
                std::unique_ptr<PageGraphAgentRegistration>* slot, std::vector<int>* heard)
        : sink_(sink), late_(late), slot_(slot), heard_(heard) {}
    void NodeInserted(dom::Node* node) override {
      heard_->push_back(1);
      if (!*slot_) {
        *slot_ = sink_->AddPageGraphAgent(late_);
      }
    }

   private:
    ProbeSink* const sink_;
    PageGraphAgent* const late_;
    std::unique_ptr<PageGraphAgentRegistration>* const slot_;
    std::vector<int>* const heard_;
  } adding(&sink, &late, &late_registration, &heard);
  std::unique_ptr<PageGraphAgentRegistration> registration = sink.AddPageGraphAgent(&adding);
  EXPECT_EQ(Heard(&sink, heard), (std::vector<int>{1}));
  EXPECT_EQ(Heard(&sink, heard), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace probe
