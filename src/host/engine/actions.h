#pragma once
// All of the action catalogue in one include.

#include "host/engine/actions_composite.h"
#include "host/engine/actions_ease.h"
#include "host/engine/actions_grid.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
