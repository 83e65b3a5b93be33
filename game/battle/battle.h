#pragma once
// The battle.
//
//   PlayerCtrl, PlayerState     the hero: touch control, the run, shield points, death, victory
//                                                                        player_ctrl.h
//   Shield                      a struck shield's shake                  shield.h
//   RayProxy                    an aim line to the first thing ahead     ray_proxy.h
//   CameraFollowProxy           the camera rig over the hero; the view widening for enemies off
//                               screen                                   camera_follow_proxy.h
//   Box                         a crate that bursts at its next landing once struck   box.h
//   Enemy, EnemyState           an armed enemy's wait, aim and volley    enemy.h
//   Bullet, BulletState         a bullet and its contacts                bullet.h
//   EnemyMgr                    kill counting, the win, the enemies' view test        enemy_mgr.h
//   BattleMgr, PlayerMgr, BattleState   the hooks the game-state machine calls; news of an
//                               enemy down and of the hero down, for the score   battle_mgr.h
//   RegisterBattleComponents    the battle's component types for templates  battle_components.h

#include "game/battle/battle_components.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/battle_state.h"
#include "game/battle/box.h"
#include "game/battle/bullet.h"
#include "game/battle/camera_follow_proxy.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/battle/player_mgr.h"
#include "game/battle/player_state.h"
#include "game/battle/ray_proxy.h"
#include "game/battle/shield.h"
