#include "engine/platform/input_event.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array kNamedKeys = {
    NamedKey{"Escape", Key::Escape}, NamedKey{"Return", Key::Return},
    NamedKey{"Space", Key::Space},   NamedKey{"Backspace", Key::Backspace},
    NamedKey{"Tab", Key::Tab},       NamedKey{"Left", Key::Left},
    NamedKey{"Right", Key::Right},   NamedKey{"Up", Key::Up},
    NamedKey{"Down", Key::Down},
};

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameText(k.name, name)) return k.key;
  if (name.size() != 1) return Key::Unknown;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (auto i = kLetters.find(c); i != std::string_view::npos)
    return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(i));
  if (auto i = kDigits.find(c); i != std::string_view::npos)
    return static_cast<Key>(static_cast<int>(Key::Num0) + static_cast<int>(i));
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  for (const NamedKey& k : kNamedKeys)
    if (k.key == key) return k.name;
  int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
    return kLetters.substr(k - static_cast<int>(Key::A), 1);
  if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
    return kDigits.substr(k - static_cast<int>(Key::Num0), 1);
  return "Unknown";
}

}  // namespace engine
