// libFuzzer entry point: any bytes as a table text, parsed with fuzzer-chosen field and content
// lines, then read as each of the three record types. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsole(false), true);
  (void)quiet;
  // The first two bytes pick the field and content lines (around the shipped 2 and 3).
  int32_t fieldLine = size > 0 ? data[0] % 6 - 1 : 2;
  int32_t contentLine = size > 1 ? data[1] % 6 - 1 : 3;
  size_t skip = size < 2 ? size : 2;
  std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);

  game::TableInfo info = game::D2TableMgr::LoadTableByText("fuzz", text, fieldLine, contentLine);
  game::RefTable<int32_t, game::RefSign> signs;
  game::RefTable<int32_t, game::RefShop> shops;
  game::RefTable<int32_t, game::RefTask> tasks;
  game::D2TableMgr::LoadByTable(signs, info);
  game::D2TableMgr::LoadByTable(shops, info);
  game::D2TableMgr::LoadByTable(tasks, info);
  return 0;
}
