#pragma once
// The game's framework.
//
//   Singleton, SingletonComponent   managers created on first use               singleton*.h
//   CoDelegator                     the host of resumable tasks                 co_delegator.h
//   Send, BaseSend, SendType        the message bus; BroadcastCallBack handlers send*.h base_send.h
//   Args, Arg                       a message's boxed arguments                 args.h
//   Util, ToolMgr                   scene and UI helpers, random choices, delays util*.h tool_mgr.h
//   LocalAssetMgr                   asset names to resource paths; local files  local_asset_mgr.h
//   TimeMgr                         time stamps and local time text             time_mgr.h
//   ObjectPool, ParticleMgr, RecycleParticle        pooled objects and effects object_pool.h ...
//   SoundMgr                        music and sounds with a replay cool-down    sound_mgr.h
//   FeedbackMgr                     the sounds and vibrations of game events   feedback_mgr.h
//
// The boot, the game states and the registration of the framework's components are one folder
// up, in boot/ (boot.h), above every other game module.

#include "game/framework/co_delegator.h"
#include "game/framework/send.h"
#include "game/framework/singleton.h"
#include "game/framework/singleton_component.h"
#include "game/framework/tool_mgr.h"
#include "game/framework/util.h"
