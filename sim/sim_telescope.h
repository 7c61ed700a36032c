#pragma once

#include "astro/site.h"

#include <QString>

// A simulated alt-azimuth mount at the program's site. Units as in the
// program: A and Z in arcseconds (A from the south, west positive), speeds
// in arcseconds per second, R.A. and sidereal time in seconds of time,
// Decl. in arcseconds.
struct ZOR_sim_limits
{
    double max_speed_a = 1.5 * 3600;   // slewing speed of each axis
    double max_speed_z = 1.0 * 3600;
    double acceleration = 0.5 * 3600;  // per second, both axes, also when stopping
    double min_z = zone_inner_arcsec;  // the working zone
    double max_z = zone_outer_arcsec;
};

// A target as the mount follows it: R.A. and Decl. of date.
struct ZOR_sim_target
{
    double ra_sec = 0;
    double decl_arcsec = 0;
    double off_a = 0;                  // the A correction times sin Z
    double off_z = 0;
    QString name;
    QString epoch;
};

class ZOR_sim_telescope
{
public:
    explicit ZOR_sim_telescope(const ZOR_sim_limits &limits = ZOR_sim_limits());

    // Moves the mount on by the given time, ending at the given sidereal time.
    void advance(double seconds, double sidereal_time);

    // Where a target stands now, offsets applied.
    static void target_position(const ZOR_sim_target &target, double sidereal_time, double &a, double &z);
    bool in_working_zone(double z) const;

    // False, leaving the mount as it was, when the target is outside the zone.
    bool slew(const ZOR_sim_target &target, double sidereal_time);
    void stop();

    // R.A. and Decl. the mount points at now.
    void pointing(double sidereal_time, double &ra_sec, double &decl_arcsec) const;

    QString mode() const { return current_mode; }
    const ZOR_sim_target &target() const { return tracked; }
    double a() const { return pos_a; }
    double z() const { return pos_z; }
    double va() const { return speed_a; }
    double vz() const { return speed_z; }

private:
    void step(double seconds, double sidereal_time);
    void brake(double &position, double &speed, double seconds) const;
    static double approach(double position, double goal, double speed, double max_speed,
                           double acceleration, double seconds, double &new_speed);

    ZOR_sim_limits limits;
    ZOR_sim_target tracked;
    QString current_mode = QStringLiteral("Stopped");
    double pos_a = 0;
    double pos_z = 30 * 3600;
    double speed_a = 0;
    double speed_z = 0;
};
