// Demangling through the C++ runtime.
#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

// Turns a type's runtime name into readable text, keeping the raw name when demangling fails.
std::string TypeNameOf(const std::type_info& type, bool unqualified) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Templates stay qualified: in A::B<C::D> the last "::" lies inside the arguments, and cutting
  // there would leave "D>".
  if (unqualified && name.find('<') == std::string::npos) {
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
  }
  return name;
}
