// Defaults of the sanitizers in the test programs of a sanitizer build.
//
// Leaks fail the run. Mesa unloads its driver when the GL display closes, so
// a leak of the driver's own would be reported from an unknown module that no
// suppression can name: the driver is kept loaded for the life of the
// program, and what Mesa and the libraries it loads leave at exit is
// suppressed by module. Every other check stays on.
#ifdef RIDGEWAY_SANITIZE
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libepoxy.so\n";
}

namespace {
[[maybe_unused]] const bool driverPinned = [] {
    for (const char* driver :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        ::dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
}  // namespace
#endif
