/*
 * Maps a worker's kind to the exposure value the bindings use, then installs DOMException and the
 * interfaces of one table shared by the three kinds. The .inc is included inside the unnamed
 * namespace, after the using declarations, so its unqualified names resolve through them and its
 * declarations stay local.
 */
#include "renderer/frame/worker_interfaces.h"

#include <jsapi.h>
#include <js/PropertySpec.h>
#include <js/experimental/TypedData.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/page_graph_hooks.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/crypto_binding.h"
#include "renderer/frame/message_binding.h"
#include "renderer/frame/performance_binding.h"
#include "renderer/frame/url_binding.h"
#include "renderer/frame/worker_dictionaries.h"

namespace content {
namespace {

namespace idl = script::idl;
using script::CallScriptImplementation;
using script::CallScriptImplementationOn;
using script::CheckScriptImplementedItems;
using script::InterfaceConstant;
using script::IsScriptImplementedAs;
using script::ModuleInterfaceSpec;
using script::NewString;
using script::ReportGeneratedWebApiUse;
using script::ReturnRejectionOnFailure;
using script::ReturnString;
using script::ThisScriptImplemented;
using script::ToScriptValueSequence;
using script::WebApiUse;

#include "renderer/frame/worker_interfaces.inc"

// With no default case, a compiler that warns of unhandled enumerators points here when a kind is
// added.
unsigned ExposureOf(WorkerGlobalKind kind) {
  switch (kind) {
    case WorkerGlobalKind::kDedicated:
      return script::kExposedDedicatedWorker;
    case WorkerGlobalKind::kShared:
      return script::kExposedSharedWorker;
    case WorkerGlobalKind::kService:
      return script::kExposedServiceWorker;
  }
  // Reached only by a value outside the enumerators, such as 3 cast to the enum; flowing off the
  // end would be undefined behaviour.
  return 0;
}

}  // namespace

bool InstallWorkerInterfaces(script::ScriptContext* context, WorkerGlobalKind kind) {
  // If the first install fails, && skips the second and the result is false; if the second fails,
  // nothing here undoes the first. std::size keeps the count in step with the table.
  return script::InstallDomExceptionInterface(context, ExposureOf(kind)) &&
         script::InstallGlobalScopeInterfaces(context, kModuleInterfaces,
                                              std::size(kModuleInterfaces), ExposureOf(kind));
}

}  // namespace content
