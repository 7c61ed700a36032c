#pragma once

#include "plan/outlook.h"

#include <QString>

// The planner's words, translated in the context ZOR_plan; times in the
// computer's local time.

// The one line that answers "when can the telescope follow this target?",
// from its visibility between now and until.
QString visibility_answer(const ZOR_visibility &visibility, double now, double until);

// The same for an R.A. and Decl. over the next 24 hours from now.
QString visibility_answer(double ra_sec, double decl_arcsec, double now);

// Pieces that other displays share: the local time of an instant as "HH:mm"
// and the wait until it as "in 12 min" or "in 1 h 05 min".
QString clock_text(double instant);
QString wait_text(double now, double instant);
