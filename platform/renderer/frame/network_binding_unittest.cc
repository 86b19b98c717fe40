#include "renderer/frame/network_binding.h"

#include <string>

#include "gtest/gtest.h"

namespace content {
namespace {

TEST(NetworkBindingTest, OnlyWholeUtf8SequencesAreDecodedBeforeTheRestArrives) {
  const struct {
    std::string bytes;
    size_t complete;
  } cases[] = {
      {"", 0},
      {"data: x\n", 8},
      {"\xC3\xA9", 2},             // é whole
      {"a\xC3", 1},                // é's lead byte alone
      {"a\xE2\x82", 1},            // € missing its last byte
      {"a\xE2\x82\xAC", 4},        // € whole
      {"a\xF0\x9F\x98", 1},        // an emoji missing its last byte
      {"a\xF0\x9F\x98\x80", 5},    // the emoji whole
      {"\x80\x80\x80\x80\x80", 5}, // not UTF-8 at all: nothing is held back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteUtf8Prefix(c.bytes), c.complete) << c.bytes;
  }
}

}  // namespace
}  // namespace content
