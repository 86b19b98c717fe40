#include "renderer/frame/worker_interfaces.h"

#include <jsapi.h>
#include <js/PropertySpec.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/worker_dictionaries.h"

namespace content {
namespace {

namespace idl = script::idl;
using script::CallScriptImplementation;
using script::InterfaceConstant;
using script::IsScriptImplementedAs;
using script::ModuleInterfaceSpec;
using script::NewString;
using script::ReturnRejectionOnFailure;
using script::ThisScriptImplemented;

#include "renderer/frame/worker_interfaces.inc"

unsigned ExposureOf(WorkerGlobalKind kind) {
  switch (kind) {
    case WorkerGlobalKind::kDedicated:
      return script::kExposedDedicatedWorker;
    case WorkerGlobalKind::kShared:
      return script::kExposedSharedWorker;
    case WorkerGlobalKind::kService:
      return script::kExposedServiceWorker;
  }
  return 0;
}

}  // namespace

bool InstallWorkerInterfaces(script::ScriptContext* context, WorkerGlobalKind kind) {
  return script::InstallDomExceptionInterface(context, ExposureOf(kind)) &&
         script::InstallGlobalScopeInterfaces(context, kModuleInterfaces,
                                              std::size(kModuleInterfaces), ExposureOf(kind));
}

}  // namespace content
