// Lets other layers attach their own objects to an object they do not own
// (a browsing context, a tab), each under a key of their own. The attached
// objects are destroyed with their host.
//
// Not thread-safe: used on the host's sequence.
#ifndef BASE_SUPPORTS_USER_DATA_H_
#define BASE_SUPPORTS_USER_DATA_H_

#include <map>
#include <memory>

namespace base {

class SupportsUserData {
 public:
  // What is attached: owned by the host from SetUserData() on.
  class Data {
   public:
    virtual ~Data() = default;
  };

  SupportsUserData();
  SupportsUserData(const SupportsUserData&) = delete;
  SupportsUserData& operator=(const SupportsUserData&) = delete;
  virtual ~SupportsUserData();

  // The data under `key` (the address of a static of the attaching class),
  // or null.
  Data* GetUserData(const void* key) const;
  // Replaces (and destroys) what was under `key`; null removes it.
  void SetUserData(const void* key, std::unique_ptr<Data> data);
  void RemoveUserData(const void* key);

  // Destroys every attached object now; the host's owner calls it where the
  // data must go before the rest of the host.
  void ClearAllUserData();

 private:
  std::map<const void*, std::unique_ptr<Data>> user_data_;
};

}  // namespace base

#endif  // BASE_SUPPORTS_USER_DATA_H_
