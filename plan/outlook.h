#pragma once

#include "plan/visibility.h"

// What a target's visibility means for the observer at one instant: the one
// decision that the visibility window's answer, the zone-exit field and the
// tonight table put into words.
enum class ZOR_outlook_kind {
    in_blind_spot,             // within 5° of the zenith now
    in_zone_throughout,        // in the zone now and until the end of the span
    leaving_into_blind_spot,   // in the zone now, then rises into the blind spot
    leaving_zone,              // in the zone now, then sinks below 80°
    entering_zone,             // out of the zone now, enters it later
    never_in_zone,             // out of the zone for the whole span
};

struct ZOR_outlook
{
    ZOR_outlook_kind kind = ZOR_outlook_kind::never_in_zone;
    // The zone interval it is in now, or the next one it enters.
    ZOR_interval zone;
    // The blind spot it is in now, or the one it rises into.
    ZOR_interval blind_spot;

    bool in_zone_now() const
    {
        return kind == ZOR_outlook_kind::in_zone_throughout || kind == ZOR_outlook_kind::leaving_into_blind_spot
               || kind == ZOR_outlook_kind::leaving_zone;
    }
};

// The outlook at now of a visibility computed from now (or earlier) until.
ZOR_outlook target_outlook(const ZOR_visibility &visibility, double now, double until);
