// The bus's one table, emptied with every new engine context.
#include "shell/ox_event_manager.h"

#include "engine/engine.h"

namespace Quorvane::Tools {

std::map<std::type_index, std::vector<OxEventListenerBase*>>& OxEventManager::_subscribersList() {
  static std::map<std::type_index, std::vector<OxEventListenerBase*>> subscribers;
  static const bool registered = [] {
    Engine::RegisterContextReset(&OxEventManager::Reset);
    return true;
  }();
  (void)registered;
  return subscribers;
}

}  // namespace Quorvane::Tools
