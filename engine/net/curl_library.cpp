// Finding libcurl's entry points at run time.
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/log.h"

namespace {

// Loads libcurl with dlopen and fills one static table of function pointers. Get runs Open a
// single time and gives every caller its outcome, whether table or null. Open passes each table
// field to Bind, which looks the name up with dlsym, casts the address to that field's own type
// and reports whether it was found.
template <class F>
bool Bind(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

const CurlLibrary* Open() {
  void* handle = nullptr;
  // The first name that opens wins. RTLD_NOW resolves symbols here, so a broken library fails now
  // and not in the middle of a transfer.
  for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
    if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!handle) {
    const char* why = dlerror();
    // dlerror may return null, which must not be appended to a std::string.
    Debug::LogError(std::string("Web requests are unavailable: cannot open libcurl: ") + (why ? why : "?"));
    return nullptr;
  }
  static CurlLibrary lib;
  // The chain stops at the first missing name, leaving later fields null, so the table is handed
  // out only when all were found.
  const bool ok = Bind(handle, "curl_global_init", lib.global_init) &&
                  Bind(handle, "curl_easy_init", lib.easy_init) &&
                  Bind(handle, "curl_easy_setopt", lib.easy_setopt) &&
                  Bind(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                  Bind(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                  Bind(handle, "curl_easy_strerror", lib.easy_strerror) &&
                  Bind(handle, "curl_multi_init", lib.multi_init) &&
                  Bind(handle, "curl_multi_add_handle", lib.multi_add_handle) &&
                  Bind(handle, "curl_multi_remove_handle", lib.multi_remove_handle) &&
                  Bind(handle, "curl_multi_perform", lib.multi_perform) &&
                  Bind(handle, "curl_multi_info_read", lib.multi_info_read) &&
                  Bind(handle, "curl_multi_cleanup", lib.multi_cleanup) &&
                  Bind(handle, "curl_multi_strerror", lib.multi_strerror) &&
                  Bind(handle, "curl_slist_append", lib.slist_append) &&
                  Bind(handle, "curl_slist_free_all", lib.slist_free_all);
  if (!ok) {
    Debug::LogError("Web requests are unavailable: libcurl lacks an entry point the game uses");
    dlclose(handle);
    return nullptr;
  }
  // Must succeed before other curl calls; running under Get's call_once keeps threads from racing
  // here.
  if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Debug::LogError("Web requests are unavailable: curl_global_init failed");
    dlclose(handle);
    return nullptr;
  }
  return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static std::once_flag once;
  static const CurlLibrary* lib = nullptr;
  // Other callers wait here until the first finishes. A failure is kept too: later calls return
  // null without trying again.
  std::call_once(once, [] { lib = Open(); });
  return lib;
}
