/*
 * Checks which texts the decoder accepts, how its errors read, and when its callbacks run. The
 * tests either block on a TestFuture or drain the task environment, since the answer arrives as a
 * posted task and not from within ParseJson.
 */
#include "services/data_decoder/public/cpp/data_decoder.h"

#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace data_decoder {
namespace {

class DataDecoderTest : public testing::Test {
 protected:
  // Supplies the thread pool the decoder parses on and the main sequence its replies are posted
  // back to; it has to exist before a decoder is made.
  base::test::TaskEnvironment task_environment_;
};

TEST_F(DataDecoderTest, ParsesStandardJsonOnly) {
  const struct {
    const char* json;
    bool ok;
  } kCases[] = {
      {R"({"a":[1,2,{"b":null}]})", true},
      {"[]", true},
      {"42", true},
      {R"("text")", true},
      {"[1,]", false},
      {"// c\n{}", false},
      {"{'a':1}", false},
      {"", false},
      {"{\"a\":1} trailing", false},
  };
  for (const auto& c : kCases) {
    DataDecoder decoder;
    base::test::TestFuture<DataDecoder::ValueOrError> future;
    decoder.ParseJson(c.json, future.GetCallback());
    const DataDecoder::ValueOrError& result = future.Get();
    EXPECT_EQ(c.ok, result.has_value()) << c.json;
    if (!result.has_value()) {
      EXPECT_FALSE(result.error().empty()) << c.json;
    }
  }
}

TEST_F(DataDecoderTest, ErrorTextIsTheMessageWithoutPosition) {
  base::test::TestFuture<DataDecoder::ValueOrError> future;
  DataDecoder::ParseJsonIsolated("[1,2,]", future.GetCallback());
  ASSERT_FALSE(future.Get().has_value());
  EXPECT_EQ(std::string::npos, future.Get().error().find("Line"));
  // rfind with position 0 can match at the very start alone, so this is a prefix test: 0 when the
  // text begins with the words, npos otherwise.
  EXPECT_EQ(0u, future.Get().error().rfind("Trailing comma", 0)) << future.Get().error();
}

// Each number parsed is its own index, so the vector shows the order of the answers directly. The
// second half destroys a decoder while a reply is pending.
TEST_F(DataDecoderTest, AnswersInOrderAndDropsAnswersAfterDestruction) {
  std::vector<int> order;
  auto decoder = std::make_unique<DataDecoder>();
  for (int i = 0; i < 5; ++i) {
    decoder->ParseJson(std::to_string(i), base::BindOnce(
                                              [](std::vector<int>* order, DataDecoder::ValueOrError v) {
                                                order->push_back(v->GetInt());
                                              },
                                              &order));
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), order);

  bool called = false;
  decoder->ParseJson("{}", base::BindOnce([](bool* called, DataDecoder::ValueOrError) { *called = true; },
                                          &called));
  // The main sequence has not run since ParseJson, so the reply cannot have been delivered yet.
  // Draining afterwards gives it the chance to run, and the dead weak pointer must stop it.
  decoder.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace data_decoder
