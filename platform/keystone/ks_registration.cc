/*
 * Keeps a product's registration as files in a ticket store below a Library folder, and describes
 * the registration framework's bundle on disk. RegistrationWithProductID checks the product id
 * once, and the other methods then build file names from it unchecked. SetActiveWithError writes
 * to the user's store, whereas TicketType looks only in the system's.
 */
#include "keystone/ks_registration.h"

#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "mac/info_plist.h"

namespace keystone {
namespace {

// These rules keep the id a single path component: "com.example.app" passes, while "../x" and
// "a/b" do not.
bool IsSafeProductId(const std::string& id) {
  // A product id names a file in the ticket store: no separators, no dots
  // at the start.
  if (id.empty() || id.size() > 255 || id[0] == '.') {
    return false;
  }
  for (char c : id) {
    // A NUL inside the id would end the path early once it is handed to a C call.
    if (c == '/' || c == '\\' || c == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

base::FilePath TicketStoreIn(const base::FilePath& library) {
  return library.Append("Durezevi").Append("DurezeviSoftwareUpdate").Append("TicketStore");
}

// static
std::unique_ptr<KSRegistration> KSRegistration::RegistrationWithProductID(
    const std::string& product_id) {
  // Any refused id gives null, not just an empty one.
  if (!IsSafeProductId(product_id)) {
    return nullptr;
  }
  return std::unique_ptr<KSRegistration>(new KSRegistration(product_id));
}

KSRegistration::KSRegistration(std::string product_id) : product_id_(std::move(product_id)) {}

KSRegistration::~KSRegistration() = default;

// `error` must point to a string; it is written only on failure.
bool KSRegistration::SetActiveWithError(std::string* error) {
  base::FilePath library;
  if (!base::apple::GetLibraryDirectory(base::apple::LibraryDomain::kUser, &library)) {
    *error = "The user's Library folder cannot be found.";
    return false;
  }
  const base::FilePath store = TicketStoreIn(library);
  // The marker is an empty file, such as "com.example.app.active"; marking the product again just
  // rewrites it.
  if (!base::CreateDirectory(store) ||
      !base::WriteFile(store.Append(product_id_ + ".active"), "")) {
    *error = "The ticket store cannot be written.";
    return false;
  }
  return true;
}

KSRegistrationTicketType KSRegistration::TicketType() const {
  base::FilePath library;
  if (base::apple::GetLibraryDirectory(base::apple::LibraryDomain::kSystem, &library) &&
      base::PathExists(TicketStoreIn(library).Append(product_id_ + ".ticket"))) {
    return kKSRegistrationSystemTicket;
  }
  // Also the answer when no ticket exists or the system's Library folder is not found, so it does
  // not prove that the user has a ticket.
  return kKSRegistrationUserTicket;
}

// static
std::unique_ptr<KeystoneRegistrationFramework> KeystoneRegistrationFramework::Load(
    const base::FilePath& bundle_path) {
  if (!base::DirectoryExists(bundle_path)) {
    return nullptr;
  }
  // A bundle without a readable Info.plist still loads; only its version stays unset.
  std::optional<mac::InfoPlist> plist =
      mac::InfoPlist::Read(bundle_path.Append("Resources").Append("Info.plist").value());
  return std::unique_ptr<KeystoneRegistrationFramework>(new KeystoneRegistrationFramework(
      bundle_path, plist ? plist->GetString("CFBundleVersion") : std::nullopt));
}

KeystoneRegistrationFramework::KeystoneRegistrationFramework(base::FilePath path,
                                                             std::optional<std::string> version)
    : path_(std::move(path)), version_(std::move(version)) {}

KeystoneRegistrationFramework::~KeystoneRegistrationFramework() = default;

// Answered from a fixed list of exact names, without looking into the bundle.
bool KeystoneRegistrationFramework::HasClassNamed(const std::string& class_name) const {
  return class_name == "KSRegistration" || class_name == "KSUnsignedReportingAttribute";
}

}  // namespace keystone
