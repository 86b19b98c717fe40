// Feeds arbitrary bytes to the JSON reader under every option set, and
// checks that whatever it accepts is written back and read again to the
// same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the options; the rest is the document.
  const int options = data[0] & 0x7F;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(input, options);
  if (!result.has_value()) {
    CHECK(!result.error().message.empty());
    CHECK_GE(result.error().line, 1);
    CHECK_GE(result.error().column, 1);
    return 0;
  }

  // Anything read can be written; the strict reader reads the output back
  // to an equal value (every string is valid UTF-8 by now).
  std::string json;
  CHECK(base::JSONWriter::Write(*result, &json));
  std::optional<base::Value> again = base::JSONReader::Read(json);
  CHECK(again.has_value()) << json;
  CHECK(*again == *result) << json;

  std::string pretty;
  CHECK(base::JSONWriter::WriteWithOptions(
      *result, base::JSONWriter::OPTIONS_PRETTY_PRINT, &pretty));
  return 0;
}
