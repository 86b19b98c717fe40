/*
 * Exercises the string and file serializers by writing values, reading them back and comparing,
 * then by feeding in bad input and checking code and message. The file test walks one path through
 * its states in order: absent, written, overwritten with malformed text, and finally unreadable.
 */
#include "base/json/json_file_value_serializer.h"
#include "base/json/json_string_value_serializer.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(JSONValueSerializerTest, StringRoundTrip) {
  Value::Dict dict = Value::Dict().Set("a", 1).Set("b", Value::List().Append("x"));
  std::string json;
  JSONStringValueSerializer serializer(&json);
  ASSERT_TRUE(serializer.Serialize(dict));
  EXPECT_EQ(json, "{\"a\":1,\"b\":[\"x\"]}");
  serializer.set_pretty_print(true);
  // The second call replaces the compact text instead of adding to it; otherwise the read below
  // would meet two documents and fail. The final newline comes from pretty printing.
  ASSERT_TRUE(serializer.Serialize(dict));
  EXPECT_EQ(json.back(), '\n');

  JSONStringValueDeserializer deserializer(json);
  int error_code = -1;
  std::string error_message;
  std::unique_ptr<Value> value =
      deserializer.Deserialize(&error_code, &error_message);
  ASSERT_TRUE(value);
  EXPECT_EQ(error_code, ValueDeserializer::kErrorCodeNoError);
  EXPECT_EQ(*value, dict);
}

TEST(JSONValueSerializerTest, StringErrorsCarryTheReaderMessage) {
  JSONStringValueDeserializer strict("[1,]");
  int error_code = 0;
  std::string error_message;
  EXPECT_FALSE(strict.Deserialize(&error_code, &error_message));
  EXPECT_EQ(error_code, ValueDeserializer::kErrorCodeInvalidFormat);
  EXPECT_EQ(error_message, "Line: 1, column: 4, Trailing comma not allowed.");
  JSONStringValueDeserializer lenient("[1,]", JSON_ALLOW_TRAILING_COMMAS);
  // Both outputs are optional, so null pointers are accepted.
  EXPECT_TRUE(lenient.Deserialize(nullptr, nullptr));

  std::string json;
  JSONStringValueSerializer serializer(&json);
  Value blob(Value::BlobStorage{1});
  EXPECT_FALSE(serializer.Serialize(blob));
  // The blob is dropped together with its comma, leaving "[2]". A blob as the root, tried above,
  // fails without the omit call.
  Value list(Value::List().Append(Value::BlobStorage{1}).Append(2));
  EXPECT_TRUE(serializer.SerializeAndOmitBinaryValues(list));
  EXPECT_EQ(json, "[2]");
}

TEST(JSONValueSerializerTest, FileRoundTripAndErrors) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  FilePath path = dir.GetPath().Append("data.json");

  int error_code = 0;
  std::string error_message;
  JSONFileValueDeserializer missing(path);
  EXPECT_FALSE(missing.Deserialize(&error_code, &error_message));
  EXPECT_EQ(error_code, JSONFileValueDeserializer::JSON_NO_SUCH_FILE);
  EXPECT_EQ(error_message, "File doesn't exist.");

  Value::List list = Value::List().Append(true).Append(2.5);
  JSONFileValueSerializer serializer(path);
  ASSERT_TRUE(serializer.Serialize(list));
  JSONFileValueDeserializer deserializer(path);
  std::unique_ptr<Value> value = deserializer.Deserialize(&error_code, nullptr);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, list);
  EXPECT_GT(deserializer.get_last_read_size(), 0u);

  ASSERT_TRUE(WriteFile(path, "{\"a\": }"));
  // The same deserializer reads the file again on each call and so sees the new content. In {"a":
  // } the brace stands at column 7, where a value was due.
  EXPECT_FALSE(deserializer.Deserialize(&error_code, &error_message));
  EXPECT_EQ(error_code, ValueDeserializer::kErrorCodeInvalidFormat);
  EXPECT_EQ(error_message, "Line: 1, column: 7, Unexpected token.");

  // A directory cannot be read as a file.
  JSONFileValueDeserializer directory(dir.GetPath());
  EXPECT_FALSE(directory.Deserialize(&error_code, &error_message));
  EXPECT_EQ(error_code, JSONFileValueDeserializer::JSON_CANNOT_READ_FILE);

  // Permission bits do not stop root from reading, so the access check would not hold there.
  if (geteuid() != 0) {  // Root reads anything.
    ASSERT_TRUE(SetPosixFilePermissions(path, 0));
    EXPECT_FALSE(deserializer.Deserialize(&error_code, &error_message));
    EXPECT_EQ(error_code, JSONFileValueDeserializer::JSON_ACCESS_DENIED);
    EXPECT_EQ(error_message, "Access denied.");
  }
}

}  // namespace
}  // namespace base
