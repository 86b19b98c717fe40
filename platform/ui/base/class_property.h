// Typed values kept on an object by key: a view's margins, its element
// identifier, its hit-test code. A key is a process-wide constant that names
// the value's type and its default; an object without a value answers the
// default. Setting a value the object already holds changes nothing and
// sends no notice.
//
//   DEFINE_UI_CLASS_PROPERTY_KEY(gfx::Insets, kMarginsKey, gfx::Insets())
//   view->SetProperty(views::kMarginsKey, gfx::Insets(4));
//   const gfx::Insets* margins = view->GetProperty(views::kMarginsKey);
//
// Not thread-safe; used on the UI thread with its owner.
#ifndef UI_BASE_CLASS_PROPERTY_H_
#define UI_BASE_CLASS_PROPERTY_H_

#include <map>
#include <memory>
#include <utility>

namespace ui {

template <typename T>
struct ClassProperty {
  const char* name;
  T default_value;
};

class PropertyHandler {
 public:
  PropertyHandler() = default;
  PropertyHandler(const PropertyHandler&) = delete;
  PropertyHandler& operator=(const PropertyHandler&) = delete;
  virtual ~PropertyHandler() = default;

  template <typename T>
  void SetProperty(const ClassProperty<T>* key, T value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
      auto* held = static_cast<Holder<T>*>(it->second.get());
      if (held->value == value) {
        return;
      }
      held->value = std::move(value);
    } else {
      values_.emplace(key, std::make_unique<Holder<T>>(std::move(value)));
    }
    AfterPropertyChange(key);
  }

  // The value set for `key`, or its default when none is set. The pointer
  // is valid until the value changes or the owner goes.
  template <typename T>
  const T* GetProperty(const ClassProperty<T>* key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
      return &key->default_value;
    }
    return &static_cast<const Holder<T>*>(it->second.get())->value;
  }

  template <typename T>
  bool HasProperty(const ClassProperty<T>* key) const {
    return values_.contains(key);
  }

  template <typename T>
  void ClearProperty(const ClassProperty<T>* key) {
    if (values_.erase(key)) {
      AfterPropertyChange(key);
    }
  }

 protected:
  // A value of `key` was set, changed or cleared.
  virtual void AfterPropertyChange(const void* key) {}

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <typename T>
  struct Holder : HolderBase {
    explicit Holder(T v) : value(std::move(v)) {}
    T value;
  };

  std::map<const void*, std::unique_ptr<HolderBase>> values_;
};

}  // namespace ui

#define DECLARE_UI_CLASS_PROPERTY_KEY(TYPE, NAME) extern const ::ui::ClassProperty<TYPE>* const NAME;

#define DEFINE_UI_CLASS_PROPERTY_KEY(TYPE, NAME, DEFAULT)                 \
  namespace {                                                             \
  const ::ui::ClassProperty<TYPE> NAME##_Value = {#NAME, DEFAULT};        \
  }                                                                       \
  const ::ui::ClassProperty<TYPE>* const NAME = &NAME##_Value;

#endif  // UI_BASE_CLASS_PROPERTY_H_
