// Fills the pool at start with the bullet and effect templates of the resource folders.
#pragma once

#include "engine/component.h"

namespace Quorvane::Tools {

class ResourcePreloader : public Component {
 public:
  void Start() override;
};

}  // namespace Quorvane::Tools
