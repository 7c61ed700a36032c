#pragma once

#include "app/night_log.h"

#include <QByteArrayList>
#include <QObject>

#include <optional>

// What the main window tells the night log, in its own words: each call is
// one thing the observer or the link did, and becomes an event with the
// sidereal time in use and, for a target, its A, Z and air mass then.
// Nothing from the password field reaches it: texts about requests come
// with the password masked, as the windows show them.
class ZOR_night_recorder : public QObject
{
    Q_OBJECT

public:
    ZOR_night_recorder(ZOR_night_log *log, QObject *parent = nullptr);

    ZOR_night_log *log() const { return night_log; }

    void program_started();
    void program_stopping();
    void host_set(const QString &host);
    // A command went out: kind one of send_object, send_and_point, stopping
    // (ZOR_log_kind); the target as the form had it, R.A. and Decl. as
    // parsed (none: not valid or not sent).
    void command_sent(const QString &kind, const QString &name, std::optional<double> ra_sec,
                      std::optional<double> decl_arcsec);
    // A command pressed but refused by the program before it went out
    // (no password, an R.A. or Decl. it cannot read): why, as told.
    void command_not_sent(const QString &kind, const QString &name, const QString &reason);
    void command_replied(const QByteArrayList &lines);
    void command_failed(const QString &masked_error);
    void get_asked();
    // A state reply came (ok: its State line said Ok).
    void state_replied(bool ok, const QString &first_line);
    void mode_changed(const QString &mode, std::optional<double> ra_sec, std::optional<double> decl_arcsec,
                      double a_arcsec, double z_arcsec);
    void level_reached(int level);
    void link_failed(const QString &masked_error);
    void clock_warning(bool shown, const QString &text);
    void list_read(const QString &path, int lines);
    void list_saved(const QString &path, int lines);

private:
    // A target's event: A, Z and air mass at the sidereal time in use.
    static ZOR_log_event target_event(const QString &kind, const QString &name, std::optional<double> ra_sec,
                                      std::optional<double> decl_arcsec);

    ZOR_night_log *night_log;
    std::optional<ZOR_log_event> command;
    bool get_waiting = false;
    bool link_down = false;
};

// Whether the control system took a command, from its reply: refused when
// the first line begins "Refused", "Access denied", "Unknown command" or
// "Error", or a State line says other than Ok.
QString command_outcome(const QByteArrayList &lines);
