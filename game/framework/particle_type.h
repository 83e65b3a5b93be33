#pragma once
// ParticleType: the pooled effects. A member's name is the name of its template in the folder
// "Particles" of the pool's templates, used exactly as written.

#include <string_view>

#include "engine/core/enum_table.h"

namespace game {

enum class ParticleType {
  None = 0,  // no effect
  fx_BulletExplosion = 1,
  fx_Hit = 2,
  fx_crateExpoltion = 3,
};

// Every effect, None left out: what the pool preloads and reserves.
inline constexpr ParticleType kEffectTypes[] = {
    ParticleType::fx_BulletExplosion, ParticleType::fx_Hit, ParticleType::fx_crateExpoltion};

constexpr auto NamesOf(ParticleType) {
  return engine::MakeEnumNames<ParticleType>(
      "ParticleType", {{"None", ParticleType::None},
                       {"fx_BulletExplosion", ParticleType::fx_BulletExplosion},
                       {"fx_Hit", ParticleType::fx_Hit},
                       {"fx_crateExpoltion", ParticleType::fx_crateExpoltion}});
}

// The template name of a member; empty for None and for values outside the enumeration.
constexpr std::string_view ParticleTypeName(ParticleType type) {
  return type == ParticleType::None ? std::string_view() : engine::EnumName(type);
}

}  // namespace game
