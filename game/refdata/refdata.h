#pragma once
// Reference data tables.
//   white_space.h, value_text.h   Unicode trimming; strict number and flag reading
//   table_info.h                  TableRow, TableInfo, RefTable (insertion-ordered)
//   d2_table_mgr.h                text -> table info (LoadTableByText); rows -> records
//   ref_base.h, ref_record.h      record base: typed getters, ParseValue; cacheMap and GetRef
//   enum_table.h                  name tables of the enums the tables hold
//   reward_type.h, un_lock_type.h, task_type.h
//   ref_sign.h, ref_shop.h, ref_task.h   the three shipped tables' records
//   base_ref_data_mgr.h, ref_data_mgr.h  loading from "refdata/<name>" at start-up
//   table_lint.h                  what a table would lose on its way in (tablecheck, reloads)
//   ref_table_reload.h            a table read again while the game runs (--watch)

#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_data_mgr.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"
