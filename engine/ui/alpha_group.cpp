/*
 * Registers the group's one field under the name "alpha".
 */
#include "engine/ui/alpha_group.h"

namespace engine {

void AlphaGroup::Describe(Fields<AlphaGroup>& f) { f.Add("alpha", &AlphaGroup::alpha); }

}  // namespace engine
