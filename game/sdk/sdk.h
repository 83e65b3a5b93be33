#pragma once
// Event reporting and attribution start-up.
//   attribution_mgr.h, app_events_mgr.h      the two managers the boot starts first
//   attribution_service.h, app_events_service.h  the outside services, as the game uses them
//   local_attribution_service.h, local_app_events_service.h  desktop services: reports.jsonl
//   fake_attribution_service.h, fake_app_events_service.h    for tests
//   sdk_services.h        which services a World talks to;  sdk_settings.h  their settings
//   event_params.h, decimal_amount.h, param_json.h, report_file.h, attribution_host.h

#include "game/sdk/app_events_mgr.h"
#include "game/sdk/attribution_mgr.h"
#include "game/sdk/sdk_services.h"
