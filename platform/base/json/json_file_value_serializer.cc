/*
 * Saves values to a JSON file and loads them back, leaving the JSON work to the string serializer
 * and deserializer. Saving builds the full text in memory before the file is written. Loading
 * reads the whole file first; a failed read is turned into a file error code here, while parse
 * errors come from the string deserializer.
 */
#include "base/json/json_file_value_serializer.h"

#include <errno.h>
#include <unistd.h>

#include <type_traits>

#include "base/files/file_util.h"
#include "base/json/json_string_value_serializer.h"

namespace base {

JSONFileValueSerializer::JSONFileValueSerializer(const FilePath& json_file_path)
    : json_file_path_(json_file_path) {}

JSONFileValueSerializer::~JSONFileValueSerializer() = default;

template <typename Node>
bool JSONFileValueSerializer::SerializeInternal(const Node& root,
                                                bool omit_binary_values) {
  std::string json;
  JSONStringValueSerializer serializer(&json);
  serializer.set_pretty_print(true);
  bool ok;
  // The variant that omits binary values is called for a Value alone. The Dict and List overloads
  // pass false for the flag, and this branch ignores it for them.
  if constexpr (std::is_same_v<Node, Value>) {
    ok = omit_binary_values ? serializer.SerializeAndOmitBinaryValues(root)
                            : serializer.Serialize(root);
  } else {
    ok = serializer.Serialize(root);
  }
  // Leaving before the write keeps an existing file as it was when the value can't be serialized.
  if (!ok) return false;
  return WriteFile(json_file_path_, json);
}

bool JSONFileValueSerializer::Serialize(const Value& root) {
  return SerializeInternal(root, false);
}
bool JSONFileValueSerializer::Serialize(const Value::Dict& root) {
  return SerializeInternal(root, false);
}
bool JSONFileValueSerializer::Serialize(const Value::List& root) {
  return SerializeInternal(root, false);
}
bool JSONFileValueSerializer::SerializeAndOmitBinaryValues(const Value& root) {
  return SerializeInternal(root, true);
}

JSONFileValueDeserializer::JSONFileValueDeserializer(
    const FilePath& json_file_path, int options)
    : json_file_path_(json_file_path), options_(options) {}

JSONFileValueDeserializer::~JSONFileValueDeserializer() = default;

const char* JSONFileValueDeserializer::GetErrorMessageForCode(int error_code) {
  switch (error_code) {
    case JSON_NO_ERROR:
      return "";
    case JSON_ACCESS_DENIED:
      return kAccessDenied;
    case JSON_CANNOT_READ_FILE:
      return kCannotReadFile;
    case JSON_FILE_LOCKED:
      return kFileLocked;
    case JSON_NO_SUCH_FILE:
      return kNoSuchFile;
    default:
      return "";
  }
}

std::unique_ptr<Value> JSONFileValueDeserializer::Deserialize(
    int* error_code, std::string* error_message) {
  std::string json;
  // Cleared first so that a failed read reports 0 bytes rather than the size from an earlier call.
  last_read_size_ = 0;
  if (!ReadFileToString(json_file_path_, &json)) {
    int code = JSON_CANNOT_READ_FILE;
    // The cause is worked out after the failure: a missing path first, then a permission check,
    // with the general read error as the fallback. errno is meaningful only because access() has
    // just failed.
    if (!PathExists(json_file_path_)) {
      code = JSON_NO_SUCH_FILE;
    } else if (access(json_file_path_.value().c_str(), R_OK) != 0 &&
               errno == EACCES) {
      code = JSON_ACCESS_DENIED;
    }
    // Either output pointer may be null.
    if (error_code) *error_code = code;
    if (error_message) *error_message = GetErrorMessageForCode(code);
    return nullptr;
  }
  last_read_size_ = json.size();
  JSONStringValueDeserializer deserializer(json, options_);
  return deserializer.Deserialize(error_code, error_message);
}

}  // namespace base
