// Class metadata of views: each class's name, its parent class's metadata
// and the header it is declared in, built once on first request and kept
// for the life of the process.
//
//   class Label : public View {
//     METADATA_HEADER(Label, View)
//    public:
//     ...
//   };
//   BEGIN_METADATA(Label, "ui/views/controls/label")   // in label.cc
#ifndef UI_BASE_METADATA_METADATA_H_
#define UI_BASE_METADATA_METADATA_H_

#include <string>

namespace ui::metadata {

class ClassMetaData {
 public:
  ClassMetaData(std::string type_name, const ClassMetaData* parent, std::string file)
      : type_name_(std::move(type_name)), parent_(parent), file_(std::move(file)) {}
  ClassMetaData(const ClassMetaData&) = delete;
  ClassMetaData& operator=(const ClassMetaData&) = delete;

  const std::string& type_name() const { return type_name_; }
  const ClassMetaData* parent_class_meta_data() const { return parent_; }
  const std::string& file() const { return file_; }
  // True when this class is `other` or derives from it.
  bool IsSubclassOf(const ClassMetaData* other) const {
    for (const ClassMetaData* data = this; data; data = data->parent_) {
      if (data == other) {
        return true;
      }
    }
    return false;
  }

 private:
  const std::string type_name_;
  const ClassMetaData* const parent_;
  const std::string file_;
};

}  // namespace ui::metadata

// In the class body; the access after it is private.
#define METADATA_HEADER(ClassName, ParentName)                            \
 public:                                                                  \
  using kParentClass = ParentName;                                        \
  static const ::ui::metadata::ClassMetaData* MetaData();                 \
  const ::ui::metadata::ClassMetaData* GetClassMetaData() const override; \
                                                                          \
 private:

// In the class's .cc file, in the class's namespace.
#define BEGIN_METADATA(ClassName, file_path)                                   \
  const ::ui::metadata::ClassMetaData* ClassName::MetaData() {                 \
    static const ::ui::metadata::ClassMetaData* data =                         \
        new ::ui::metadata::ClassMetaData(#ClassName, kParentClass::MetaData(), \
                                          file_path);                          \
    return data;                                                               \
  }                                                                            \
  const ::ui::metadata::ClassMetaData* ClassName::GetClassMetaData() const {   \
    return MetaData();                                                         \
  }

#endif  // UI_BASE_METADATA_METADATA_H_
