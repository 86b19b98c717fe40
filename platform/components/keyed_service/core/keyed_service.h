// A per-context service made by a keyed-service factory. Shutdown() runs for
// every service of a context, in reverse dependency order, before any of them
// is destroyed, so a service can drop its references to the others there.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_

class KeyedService {
 public:
  KeyedService() = default;
  KeyedService(const KeyedService&) = delete;
  KeyedService& operator=(const KeyedService&) = delete;
  virtual ~KeyedService() = default;

  virtual void Shutdown() {}
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
