#pragma once
// Where a component's proxy is in its life. A proxy is made when its component is first enabled
// and registered; disabling the component keeps the proxy, with its Bullet objects, for the next
// enable (which then allocates nothing); destroying the component lets go of it.

#include <cstdint>

namespace engine {

enum class ProxyLife : uint8_t {
  kRegistered,  // its component is enabled: the proxy takes part in the simulation
  kFollowing,   // (bodies) registered, colliding with nothing, and no longer looked at by a step
  kKept,        // its component is disabled; its Bullet objects are kept, out of play
  kForgotten,   // its component is gone; the proxy is dropped at the next update
};

}  // namespace engine
