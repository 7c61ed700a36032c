/*
 * Moves a simulated mount that turns in A and Z and follows a target across the turning sky. A
 * slew or a stop changes only the target or the mode; the axes move in advance, which cuts the
 * time into short steps and works out the goal afresh while pointing or tracking. An accepted slew
 * sets Pointing, reaching the goal turns this into Tracking, and a stop or a target leaving the
 * zone leads through Stopping to Stopped. Speeds carry over from one mode to the next.
 */
#include "sim_telescope.h"

#include "astro/angles.h"
#include "astro/site.h"

#include <algorithm>
#include <cmath>

namespace {

const double arcsec_to_rad = M_PI / 648000;
const double step_seconds = 0.05;
// Close enough to count as on target, arcseconds.
const double on_target = 1.0;

} // namespace

ZOR_sim_telescope::ZOR_sim_telescope(const ZOR_sim_limits &limits) : limits(limits) {}

void ZOR_sim_telescope::target_position(const ZOR_sim_target &target, double sidereal_time,
                                        double &a, double &z)
{
    const ZOR_horizontal place = horizontal_coords_at(target.ra_sec, target.decl_arcsec, sidereal_time);
    a = place.a_arcsec;
    z = place.z_arcsec;
    // The A offset is measured on the sky, so the axis must turn by 1 / sin Z as much: at Z = 30°
    // an offset of 10 becomes 20. The floor of 0.001 keeps the division finite at the zenith.
    const double sin_z = std::max(std::sin(z * arcsec_to_rad), 1e-3);
    a += target.off_a / sin_z;
    z += target.off_z;
}

bool ZOR_sim_telescope::in_working_zone(double z) const
{
    return z >= limits.min_z && z <= limits.max_z;
}

bool ZOR_sim_telescope::slew(const ZOR_sim_target &target, double sidereal_time)
{
    double a = 0;
    double z = 0;
    target_position(target, sidereal_time, a, z);
    if (!in_working_zone(z))
        return false;
    tracked = target;
    current_mode = QStringLiteral("Pointing");
    return true;
}

void ZOR_sim_telescope::stop()
{
    if (current_mode != QLatin1String("Stopped"))
        current_mode = QStringLiteral("Stopping");
}

void ZOR_sim_telescope::advance(double seconds, double sidereal_time)
{
    // Small steps, with the sidereal time moving along, keep the motion smooth.
    const int steps = std::max(1, int(std::ceil(seconds / step_seconds)));
    const double dt = seconds / steps;
    // i counts down to 0, so the last step ends at the given sidereal time. The added day keeps
    // the remainder from going negative when a step falls before sidereal midnight.
    for (int i = steps - 1; i >= 0; --i)
        step(dt, std::fmod(sidereal_time - i * dt * sidereal_seconds_per_solar_second + seconds_per_day, seconds_per_day));
}

double ZOR_sim_telescope::approach(double position, double goal, double speed, double max_speed,
                                   double acceleration, double seconds, double &new_speed)
{
    const double distance = goal - position;
    // The speed from which the axis can still brake to rest on the goal.
    double wanted = std::copysign(std::min(max_speed, std::sqrt(2 * acceleration * std::fabs(distance))),
                                  distance);
    const double change = acceleration * seconds;
    // The axis gains or loses no more than one step's acceleration: with 3600 to go and an
    // acceleration of 1800 the wanted speed is 3600, but from rest a step of 0.05 s allows only
    // 90.
    wanted = std::clamp(wanted, speed - change, speed + change);
    const double moved = position + wanted * seconds;
    // Never overshoot the goal.
    if ((goal - moved) * distance < 0) {
        new_speed = 0;
        return goal;
    }
    new_speed = wanted;
    return moved;
}

void ZOR_sim_telescope::brake(double &position, double &speed, double seconds) const
{
    const double change = limits.acceleration * seconds;
    // The last bit of speed becomes exactly 0, which the test for Stopped in step relies on.
    const double next = std::fabs(speed) <= change ? 0.0 : speed - std::copysign(change, speed);
    position += (speed + next) / 2 * seconds;
    speed = next;
}

void ZOR_sim_telescope::step(double seconds, double sidereal_time)
{
    if (current_mode == QLatin1String("Stopped"))
        return;
    if (current_mode == QLatin1String("Stopping")) {
        brake(pos_a, speed_a, seconds);
        brake(pos_z, speed_z, seconds);
        if (speed_a == 0 && speed_z == 0)
            current_mode = QStringLiteral("Stopped");
        return;
    }
    double goal_a = 0;
    double goal_z = 0;
    target_position(tracked, sidereal_time, goal_a, goal_z);
    if (!in_working_zone(goal_z)) {
        // The target has left the zone: the mount brakes and stays.
        current_mode = QStringLiteral("Stopping");
        return;
    }
    if (current_mode == QLatin1String("Tracking")) {
        // Speeds are taken from the goal's own motion, before the position is overwritten, so that
        // a later stop brakes from the true tracking rate.
        speed_a = (goal_a - pos_a) / seconds;
        speed_z = (goal_z - pos_z) / seconds;
        pos_a = goal_a;
        pos_z = goal_z;
        return;
    }
    pos_a = approach(pos_a, goal_a, speed_a, limits.max_speed_a, limits.acceleration, seconds, speed_a);
    pos_z = approach(pos_z, goal_z, speed_z, limits.max_speed_z, limits.acceleration, seconds, speed_z);
    if (std::fabs(goal_a - pos_a) < on_target && std::fabs(goal_z - pos_z) < on_target)
        current_mode = QStringLiteral("Tracking");
}

void ZOR_sim_telescope::pointing(double sidereal_time, double &ra_sec, double &decl_arcsec) const
{
    const double a = pos_a * arcsec_to_rad;
    const double z = pos_z * arcsec_to_rad;
    const double sin_d = site_sin_latitude * std::cos(z) - site_cos_latitude * std::sin(z) * std::cos(a);
    const double d = std::asin(std::clamp(sin_d, -1.0, 1.0));
    const double hour_angle = std::atan2(std::sin(z) * std::sin(a),
                                         site_cos_latitude * std::cos(z) + site_sin_latitude * std::sin(z) * std::cos(a));
    // Radians become arcseconds, and 15 of these make one second of time: an hour angle of 15° is
    // 3600 s. The hour angle may reach half a day either way, and the added days keep the
    // remainder positive.
    ra_sec = std::fmod(sidereal_time - hour_angle / arcsec_to_rad / 15 + 2 * seconds_per_day, seconds_per_day);
    decl_arcsec = d / arcsec_to_rad;
}
