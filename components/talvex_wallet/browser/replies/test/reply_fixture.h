// Test helpers for the reply readers: the committed reply fixtures, and
// copies of them with one member removed or replaced. Test-only.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_TEST_REPLY_FIXTURE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_TEST_REPLY_FIXTURE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace talvex_wallet::replies::test {

// The parsed fixture `name` of replies/test_data.
inline base::Value LoadFixture(std::string_view name) {
  std::string text;
  const base::FilePath path(base::test::SourceRoot() +
                            "/components/talvex_wallet/browser/replies/test_data/" +
                            std::string(name));
  EXPECT_TRUE(base::ReadFileToString(path, &text)) << name;
  auto value = base::JSONReader::Read(text);
  EXPECT_TRUE(value) << name;
  return value ? std::move(*value) : base::Value();
}

// `value` with the member at `path` (keys and list indexes joined by
// dots) replaced by `replacement`, or removed when there is none.
inline base::Value Mutated(const base::Value& value,
                           std::string_view path,
                           std::optional<base::Value> replacement) {
  base::Value copy = value.Clone();
  base::Value* node = &copy;
  auto steps = base::SplitStringPiece(path, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    unsigned index = 0;
    if (node->is_list() && base::StringToUint(steps[i], &index)) {
      node = &node->GetList()[index];
    } else {
      node = node->GetDict().Find(steps[i]);
    }
    EXPECT_TRUE(node) << path;
    if (!node) {
      return copy;
    }
  }
  if (node->is_list()) {
    unsigned index = 0;
    EXPECT_TRUE(base::StringToUint(steps.back(), &index));
    node->GetList()[index] = replacement ? std::move(*replacement) : base::Value();
  } else if (replacement) {
    node->GetDict().Set(steps.back(), std::move(*replacement));
  } else {
    EXPECT_TRUE(node->GetDict().Remove(steps.back())) << path;
  }
  return copy;
}

}  // namespace talvex_wallet::replies::test

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_REPLIES_TEST_REPLY_FIXTURE_H_
