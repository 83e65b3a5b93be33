#pragma once
// Player progression.
//   local_save.h          LocalSave: the facade over the preference store; the key catalogue
//   currency_mgr.h        CurrencyMgr: gold
//   grade_mgr.h           GradeMgr: grade and experience
//   score_mgr.h           ScoreMgr: score and best score
//   settings_mgr.h        SettingsMgr: music and vibration switches
//   task_state.h, task_info.h, task_mgr.h            tasks and their stored counters
//   shop_item_state.h, shop_item_info.h, shop_mgr.h  shop items, unlocks, the item in use
//   sign_state.h, sign_date.h, sign_info.h, sign_mgr.h  the daily sign-in calendar
//   level_reward_mgr.h    LevelRewardMgr: the level's score and what its end earns, one commit
//   progression_boot.h    InitProgression: the managers' start order and the shop's catch-up
//   table_text.h          "{0}" texts from the tables;  wrapping_int.h  32-bit wrap-around

#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/level_reward_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/score_mgr.h"
#include "game/logic/settings_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"
