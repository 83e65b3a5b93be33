#pragma once
// SignState: a day of the sign-in calendar can be signed now, is signed, or is not yet open.

#include <cstdint>

namespace game {

enum class SignState : int32_t { CanSign = 0, Signed = 1, SignLock = 2 };

}  // namespace game
