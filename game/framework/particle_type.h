#pragma once
// ParticleType: the pooled effects. A member's name is the name of its template in the folder
// "Particles" of the pool's templates, used exactly as written.

#include <string_view>

#include "engine/assets/fields.h"

namespace game {

enum class ParticleType {
  None = 0,  // no effect
  fx_BulletExplosion = 1,
  fx_Hit = 2,
  fx_crateExpoltion = 3,
};

// The template name of a member; empty for None and for values outside the enumeration.
std::string_view ParticleTypeName(ParticleType type);
bool ParseParticleType(std::string_view name, ParticleType& out);

}  // namespace game

template <>
struct engine::EnumNames<game::ParticleType> {
  static constexpr bool kHasNames = true;
  static bool Parse(std::string_view name, game::ParticleType& out) {
    return game::ParseParticleType(name, out);
  }
};
