/*
 * Converts between keys and their names by way of the enum's name table, ignoring case when
 * reading a name.
 */
#include "engine/platform/input_event.h"

#include <cctype>

namespace engine {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for negative values, which a plain char may hold, hence the casts.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  for (const EnumMember<Key>& k : EnumTable<Key>::members)
    if (SameText(k.name, name)) return k.value;
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  std::string_view name = EnumName(key);
  return name.empty() ? "Unknown" : name;
}

}  // namespace engine
