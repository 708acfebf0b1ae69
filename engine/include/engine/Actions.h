#pragma once
// The whole action catalogue in one include.

#include "engine/Action.h"            // IWYU pragma: export
#include "engine/ActionManager.h"     // IWYU pragma: export
#include "engine/ActionsComposite.h"  // IWYU pragma: export
#include "engine/ActionsEase.h"       // IWYU pragma: export
#include "engine/ActionsInstant.h"    // IWYU pragma: export
#include "engine/ActionsInterval.h"   // IWYU pragma: export
