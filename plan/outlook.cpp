/*
 * Sorts one instant of a target's visibility into a single kind, with the intervals that explain
 * it. The blind spot is tested first, then the zone, then later entries into it.
 */
#include "plan/outlook.h"

ZOR_outlook target_outlook(const ZOR_visibility &visibility, double now, double until)
{
    ZOR_outlook outlook;
    if (const ZOR_interval *blind = interval_at(visibility.blind_spot, now)) {
        outlook.kind = ZOR_outlook_kind::in_blind_spot;
        outlook.blind_spot = *blind;
        return outlook;
    }
    if (const ZOR_interval *zone = interval_at(visibility.in_zone, now)) {
        outlook.zone = *zone;
        // A zone lasting to the end of the span has no exit to tell.
        if (zone->end >= until) {
            outlook.kind = ZOR_outlook_kind::in_zone_throughout;
        } else if (const ZOR_interval *blind = interval_at(visibility.blind_spot, zone->end)) {
            // Leaving the zone upwards means entering the blind spot.
            outlook.kind = ZOR_outlook_kind::leaving_into_blind_spot;
            outlook.blind_spot = *blind;
        } else {
            outlook.kind = ZOR_outlook_kind::leaving_zone;
        }
        return outlook;
    }
    for (const ZOR_interval &zone : visibility.in_zone) {
        // The first later start wins, so the intervals must be in time order.
        if (zone.start > now) {
            outlook.kind = ZOR_outlook_kind::entering_zone;
            outlook.zone = zone;
            return outlook;
        }
    }
    // The defaults stand: never in the zone.
    return outlook;
}
