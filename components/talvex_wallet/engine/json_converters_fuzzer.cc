// Runs every converter over arbitrary text; whatever one returns (other than
// the unchanged input) must read back as JSON and be a fixed point of the
// writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/talvex_wallet/engine/json_converters.h"
#include "components/talvex_wallet/engine/json_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talvex_wallet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto check = [text](const std::optional<std::string>& out) {
    if (!out || *out == text) return;
    auto again = json::Parse(*out);
    if (!again || json::Write(*again) != *out) __builtin_trap();
  };
  check(ConvertAllNumbersToString(text, ""));
  check(ConvertUint64ValueToString("/result", text, MissingValue::kFail));
  check(ConvertInt64ValueToString("/0", text, MissingValue::kFail));
  check(ConvertStringToUint64("/a", text, MissingValue::kFail));
  check(ConvertStringToInt64("/a/0", text, MissingValue::kFail));
  check(ConvertUint64InObjectArrayToString("/list", "/x", "fee", text));
  return 0;
}
