// What a renderer or one of its frames keeps for the modules that work in
// it, at most one object per type and found by its type: an API module's
// hooks (stored under the hook interface, holding the embedder's
// implementation), a recorder, a registry. Owning; objects go in the
// reverse of the order they were first stored, so one made later may use
// one made earlier while it goes.
//
// Lives on its owner's thread; not thread-safe.
#ifndef RENDERER_FRAME_TYPED_DATA_BAG_H_
#define RENDERER_FRAME_TYPED_DATA_BAG_H_

#include <memory>
#include <utility>
#include <vector>

namespace content {

class TypedDataBag {
 public:
  TypedDataBag() = default;
  TypedDataBag(const TypedDataBag&) = delete;
  TypedDataBag& operator=(const TypedDataBag&) = delete;
  ~TypedDataBag() { Clear(); }

  // The stored `T`, or null.
  template <typename T>
  T* Get() const {
    const Entry* entry = Find(Key<T>());
    return entry ? static_cast<T*>(entry->object) : nullptr;
  }

  // Stores `object` as the bag's `T` (null removes it), destroying the one
  // it replaces; answers the stored object.
  template <typename T>
  T* Set(std::unique_ptr<T> object) {
    T* raw = object.get();
    Entry* entry = Find(Key<T>());
    if (!raw) {
      if (entry) {
        Erase(entry);
      }
      return nullptr;
    }
    std::unique_ptr<Holder> holder = std::make_unique<TypedHolder<T>>(std::move(object));
    if (entry) {
      // The new one first, so the old one's destructor finds no stale `T`.
      std::unique_ptr<Holder> old = std::exchange(entry->holder, std::move(holder));
      entry->object = raw;
      old.reset();
    } else {
      entries_.push_back(Entry{Key<T>(), raw, std::move(holder)});
    }
    return raw;
  }

  // The stored `T`, made with `T()` when there is none.
  template <typename T>
  T& GetOrCreate() {
    if (T* existing = Get<T>()) {
      return *existing;
    }
    return *Set<T>(std::make_unique<T>());
  }

  // Destroys every object, the newest first.
  void Clear() {
    while (!entries_.empty()) {
      std::unique_ptr<Holder> holder = std::move(entries_.back().holder);
      entries_.pop_back();
      holder.reset();
    }
  }

 private:
  using TypeKey = const void*;
  template <typename T>
  static TypeKey Key() {
    static constexpr char kKey = 0;
    return &kKey;
  }

  struct Holder {
    virtual ~Holder() = default;
  };
  template <typename T>
  struct TypedHolder : Holder {
    explicit TypedHolder(std::unique_ptr<T> value) : value(std::move(value)) {}
    std::unique_ptr<T> value;
  };
  struct Entry {
    TypeKey key;
    void* object;
    std::unique_ptr<Holder> holder;
  };

  Entry* Find(TypeKey key) const {
    for (const Entry& entry : entries_) {
      if (entry.key == key) {
        return const_cast<Entry*>(&entry);
      }
    }
    return nullptr;
  }
  void Erase(Entry* entry) {
    std::unique_ptr<Holder> holder = std::move(entry->holder);
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    holder.reset();
  }

  // Few types per owner: a vector is smaller and as fast as a map.
  std::vector<Entry> entries_;
};

}  // namespace content

#endif  // RENDERER_FRAME_TYPED_DATA_BAG_H_
