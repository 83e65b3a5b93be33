#pragma once
// InitProgression: starts the progression managers in the order their messages need, and lets
// the shop catch up with tasks finished before their unlocks were stored.

namespace game {

void InitProgression();

}  // namespace game
