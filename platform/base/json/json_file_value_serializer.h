// ValueSerializer / ValueDeserializer over a JSON file. They block: use them
// on a sequence that may block.
#ifndef BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
#define BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_

#include <cstddef>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/values.h"

namespace base {

class JSONFileValueSerializer : public ValueSerializer {
 public:
  explicit JSONFileValueSerializer(const FilePath& json_file_path);
  JSONFileValueSerializer(const JSONFileValueSerializer&) = delete;
  JSONFileValueSerializer& operator=(const JSONFileValueSerializer&) = delete;
  ~JSONFileValueSerializer() override;

  // Writes pretty-printed JSON. Not atomic (use ImportantFileWriter for
  // files that matter).
  bool Serialize(const Value& root) override;
  bool Serialize(const Value::Dict& root) override;
  bool Serialize(const Value::List& root) override;
  [[nodiscard]] bool SerializeAndOmitBinaryValues(const Value& root);

 private:
  template <typename Node>
  bool SerializeInternal(const Node& root, bool omit_binary_values);

  const FilePath json_file_path_;
};

class JSONFileValueDeserializer : public ValueDeserializer {
 public:
  // Errors beyond malformed JSON.
  enum JsonFileError {
    JSON_NO_ERROR = 0,
    JSON_ACCESS_DENIED = kErrorCodeFirstMetricsSpecific,
    JSON_CANNOT_READ_FILE,
    JSON_FILE_LOCKED,
    JSON_NO_SUCH_FILE,
  };

  static constexpr char kAccessDenied[] = "Access denied.";
  static constexpr char kCannotReadFile[] = "Can't read file.";
  static constexpr char kFileLocked[] = "File locked.";
  static constexpr char kNoSuchFile[] = "File doesn't exist.";

  // |options| are JSONParserOptions.
  explicit JSONFileValueDeserializer(const FilePath& json_file_path,
                                     int options = 0);
  JSONFileValueDeserializer(const JSONFileValueDeserializer&) = delete;
  JSONFileValueDeserializer& operator=(const JSONFileValueDeserializer&) =
      delete;
  ~JSONFileValueDeserializer() override;

  std::unique_ptr<Value> Deserialize(int* error_code,
                                     std::string* error_message) override;

  // The message of a JsonFileError.
  static const char* GetErrorMessageForCode(int error_code);

  // Bytes read by the last Deserialize().
  size_t get_last_read_size() const { return last_read_size_; }

 private:
  const FilePath json_file_path_;
  const int options_;
  size_t last_read_size_ = 0;
};

}  // namespace base

#endif  // BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
