#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the web service's replies say.

// A reply body cut into lines as QIODevice::readLine would, each without its
// line end (LF or CR LF); a last line without a line feed is kept whole.
QList<QByteArray> reply_lines(const QByteArray &body);

// Everything a state reply says; a key absent from the reply is left unset.
struct ZOR_state_reply
{
    QString first_line = QStringLiteral("State=Err");
    QList<int> levels;             // every "Level" line in order, clamped to 1..4
    std::optional<double> sidereal_time;   // seconds of time
    std::optional<double> a_arcsec;
    std::optional<double> z_arcsec;
    std::optional<double> va;      // arcseconds per second
    std::optional<double> vz;
    std::optional<double> off_a;   // arcseconds
    std::optional<double> off_z;
    std::optional<QString> ra2000;
    std::optional<QString> dec2000;
    std::optional<QString> tel_mode;
    bool state_ok = false;         // the last "State" line said exactly "Ok"
};

ZOR_state_reply parse_state_reply(const QByteArray &body);

// Whether a trimmed command or state line "State..." says "Ok".
bool state_line_ok(const QByteArray &line);
