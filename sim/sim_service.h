#pragma once

#include "sim_telescope.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

// Which password gives which level; a password not listed, or none, gets
// unknown_level.
struct ZOR_sim_access
{
    QHash<QString, int> levels;
    int unknown_level = 1;
};

struct ZOR_sim_settings
{
    ZOR_sim_access access;
    ZOR_sim_limits limits;
    // Unset: the program's own sidereal clock, so that program and simulator
    // agree in every time zone. Set (degrees, east positive): the Greenwich
    // sidereal time plus this longitude, as a real site's clock would run.
    std::optional<double> longitude_deg;
};

// Reads the simulator's INI file; keys it lacks keep their defaults.
ZOR_sim_settings read_sim_settings(const QString &path);

// Greenwich mean sidereal time, seconds of time, at a UTC instant given in
// milliseconds since 1970.
double greenwich_sidereal_time(qint64 utc_ms);

// The query of a request line with every "Pass" value replaced by asterisks.
QString masked_query(const QString &raw_query);

// The control system's two scripts, answered as the telescope they drive.
// Safe to call from several server threads.
class ZOR_sim_service
{
public:
    explicit ZOR_sim_service(const ZOR_sim_settings &settings);

    QByteArray state_reply(const QString &raw_query, qint64 utc_ms);
    QByteArray command_reply(const QString &raw_query, qint64 utc_ms);

private:
    double advance_to(qint64 utc_ms);   // returns the local sidereal time
    int level_of(const QString &password) const;

    ZOR_sim_settings settings;
    ZOR_sim_telescope telescope;
    ZOR_sim_target stored;      // the last target sent; a slew without coordinates goes there
    bool has_stored = false;
    qint64 last_ms = -1;
    QMutex mutex;
};
