/*
 * In AddressSanitizer builds, walks the loaded shared objects and pins those whose path looks like
 * a graphics driver's; in other builds both functions are trivial. Call it once the drivers are
 * loaded, since it finds no others.
 */
#include "platform/render/DriverModules.h"

#if defined(__SANITIZE_ADDRESS__)
#define BACKSPIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BACKSPIN_ASAN 1
#endif
#endif

#ifdef BACKSPIN_ASAN
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

void KeepGraphicsDriversLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* name = info->dlpi_name;
        // The main program is listed with an empty name.
        if (!name || !*name) return 0;
        for (const char* part : {"dri", "gallium", "libGL", "libEGL", "LLVM", "libdrm", "libgbm", "glapi", "mesa"})
          if (std::strstr(name, part)) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            break;
          }
        // Zero lets dl_iterate_phdr go on to the next object.
        return 0;
      },
      &names);
  // RTLD_NOLOAD: only objects already loaded; the extra reference is never dropped.
  for (const auto& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
bool BuiltWithAddressSanitizer() { return true; }
#else
void KeepGraphicsDriversLoaded() {}
bool BuiltWithAddressSanitizer() { return false; }
#endif
