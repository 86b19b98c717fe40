// Which storage partition a rule belongs to. This stand-in keeps every rule
// in the default partition; the key exists so that callers name it.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PARTITION_KEY_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PARTITION_KEY_H_

namespace content_settings {

class PartitionKey {
 public:
  static const PartitionKey& GetDefault() {
    static const PartitionKey kDefault;
    return kDefault;
  }
  bool is_default() const { return true; }
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PARTITION_KEY_H_
