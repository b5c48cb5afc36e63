// Readable type names for log lines and objects the engine creates.
#pragma once

#include <string>
#include <typeinfo>

// "Quorvane::Tools::SmartPool" for the type; with `unqualified`, only "SmartPool".
std::string TypeNameOf(const std::type_info& type, bool unqualified = false);
