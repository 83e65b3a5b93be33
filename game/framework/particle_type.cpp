/*
 * Turns effect types into names and back through one small table, so both directions share the
 * spellings.
 */
#include "game/framework/particle_type.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<ParticleType, std::string_view>, 4> kNames = {{
    {ParticleType::None, "None"},
    {ParticleType::fx_BulletExplosion, "fx_BulletExplosion"},
    {ParticleType::fx_Hit, "fx_Hit"},
    {ParticleType::fx_crateExpoltion, "fx_crateExpoltion"},
}};

}  // namespace

std::string_view ParticleTypeName(ParticleType type) {
  // None is in the table only for parsing; here it yields an empty text.
  if (type == ParticleType::None) return {};
  for (const auto& [member, name] : kNames)
    if (member == type) return name;
  return {};
}

// Matching is exact; out keeps its old value when nothing matches.
bool ParseParticleType(std::string_view name, ParticleType& out) {
  for (const auto& [member, text] : kNames)
    if (text == name) {
      out = member;
      return true;
    }
  return false;
}

}  // namespace game
