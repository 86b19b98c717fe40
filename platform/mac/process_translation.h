// Whether the process runs translated (an x86-64 build on an arm64 Mac), as
// the kernel's "sysctl.proc_translated" answers. Stands in for that query.
#ifndef MAC_PROCESS_TRANSLATION_H_
#define MAC_PROCESS_TRANSLATION_H_

#include <optional>

namespace mac {

// nullopt when the kernel has no answer (as here, off macOS).
std::optional<bool> ProcessIsTranslated();

// Tests give the answer; nullopt restores the kernel's.
void SetProcessIsTranslatedForTesting(std::optional<std::optional<bool>> answer);

}  // namespace mac

#endif  // MAC_PROCESS_TRANSLATION_H_
