// The main window's side of the telescope link: state polling, commands,
// web host and password.

#include "app/zor_obj_list.h"
#include "ui_zor_obj_list.h"

#include "app/night_recorder.h"
#include "app/status_fields.h"
#include "astro/angles.h"
#include "base/diagnostics.h"
#include "base/durations.h"
#include "base/wall_clock.h"
#include "plan/sky_clock.h"
#include "plan/zor_plan.h"
#include "sky/zor_find.h"
#include "plan/zor_tonight.h"
#include "sky/zor_sky.h"
#include "tcs/mode_policy.h"
#include "tcs/password_mask.h"

#include <QMessageBox>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// A state or command reply is a few lines; anything far larger is not one.
const qint64 max_reply_bytes = 64 * 1024;
// Commands bring the next poll forward, so that the observer sees the telescope react.
const int poll_after_send_ms = 1000;
// Slew and Stop use this shorter wait, Send the longer one; hasten_poll applies either of them
// only while the poll timer is running.
const int poll_after_move_ms = 600;

// Marks a reply that outgrew max_reply_bytes. The mark sits on the reply itself, so a poll and a
// command under way at the same time cannot mix theirs up, and it goes when the reply is deleted.
const char *const oversize_property = "zor_oversize";

} // namespace

// ---- Requests -------------------------------------------------------------

bool ZOR_Obj_List::host_acceptable()
{
    // Checked before each request and not only when the host is set, because web_host also changes
    // without a check, as when an entry of the host box is highlighted.
    if (is_valid_web_host(web_host))
        return true;
    refuse(tr("Wrong ZOR Web-host name!"),
           QStringLiteral("Wrong ZOR Web-host name <") + web_host + QLatin1Char('>'));
    return false;
}

// The observer reads the translated status_text; error_line stays untranslated and may quote the
// refused text.
void ZOR_Obj_List::refuse(const QString &status_text, const QString &error_line)
{
    ui->statusbar->showMessage(status_text);
    write_err_line(error_line);
}

// Shared by polls and commands. The caller keeps the returned pointer in get_reply or send_reply,
// and that pointer blocks a second request of the same kind until release_reply clears it.
QNetworkReply *ZOR_Obj_List::start_link_request(const QString &script, const ZOR_query_items &items,
                                                void (ZOR_Obj_List::*finish)(),
                                                void (ZOR_Obj_List::*error)(QNetworkReply::NetworkError))
{
    // All items travel in the URL, the password among them, which is why link_error_text masks an
    // error text before anyone sees it.
    QNetworkReply *reply = net_manager.get(QNetworkRequest(link_request_url(web_host, script, items)));
    // A request the web host never ends, even one that trickles its body,
    // must not stop polling for good. The abort takes the error path; the
    // timer dies with the reply.
    QTimer::singleShot(durations().request_deadline_ms, reply, &QNetworkReply::abort);
    // Stop reading a body that has outgrown any reply; the abort takes the error path.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // A declared length over the limit ends the request at the first progress signal; total is
        // -1 when the length is unknown, and then only the bytes received count. Exactly 65536
        // bytes still pass, 65537 do not. The property test keeps later progress signals from
        // queuing a second abort.
        if ((received > max_reply_bytes || total > max_reply_bytes)
            && !reply->property(oversize_property).toBool()) {
            // Set before the abort, so that the error slot the abort leads to already finds the
            // mark and reports the size, not a cancelled operation.
            reply->setProperty(oversize_property, true);
            // Queued, so that the reply is not aborted from inside its own progress signal; the
            // call is dropped if the reply is deleted first.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
    connect(reply, &QNetworkReply::finished, this, finish);
    connect(reply, &QNetworkReply::errorOccurred, this, error);
    return reply;
}

// Must be asked before the body is read: bytesAvailable counts only what is still unread, so after
// readAll an oversize body would pass.
bool ZOR_Obj_List::body_too_large(QNetworkReply *reply) const
{
    // A failed reply has already been through its error slot; answering true here would report it
    // twice.
    if (reply->error() != QNetworkReply::NoError)
        return false;
    if (!reply->property(oversize_property).toBool() && reply->bytesAvailable() <= max_reply_bytes)
        return false;
    // A body that arrived whole before the size check could stop it.
    reply->setProperty(oversize_property, true);
    return true;
}

QString ZOR_Obj_List::link_error_text(QNetworkReply *reply) const
{
    // The reply's own text would only say that the operation was cancelled, since the abort came
    // from this side.
    if (reply->property(oversize_property).toBool())
        return tr("Reply larger than %1 bytes").arg(max_reply_bytes);
    return mask_password(reply->errorString(), reply->url());
}

// Takes the member itself by reference, so that clearing it at the end lets the next request of
// that kind start. The reply must not be null.
void ZOR_Obj_List::release_reply(QNetworkReply *&reply)
{
    // Disconnected before the close, because closing an unfinished reply can emit both signals and
    // would enter the finish or error slot again.
    disconnect(reply, &QNetworkReply::finished, this, nullptr);
    disconnect(reply, &QNetworkReply::errorOccurred, this, nullptr);
    reply->close();
    // Not deleted at once: this usually runs in a slot called by the reply's own finished signal.
    reply->deleteLater();
    reply = nullptr;
}

// The part that failed polls and failed commands share. It returns the masked and escaped text, so
// that the callers show and record the same words without touching the reply again.
QString ZOR_Obj_List::report_link_error(QNetworkReply::NetworkError code, QNetworkReply *reply)
{
    // The error text may quote the web service's own words.
    const QString text = escaped_controls(link_error_text(reply));
    write_err_line(QStringLiteral("ZOR read error ") + QString::number(int(code)) + QLatin1Char(' ') + text);
    recorder->link_failed(text);
    ui->statusbar->showMessage(text);
    status_fields->request_failed();
    // The telescope's clock may have lapsed meanwhile.
    tonight_window->follow_planner_clock();
    // Cleared here, before the reply's finished signal is handled, so that zor_get_finish takes
    // was_ok as false and the failure is not also written out as a change of state. It also ends
    // the extrapolation in zor_view_timer.
    state_ok = false;
    show_mode_unknown();
    return text;
}

void ZOR_Obj_List::refuse_empty_password()
{
    refuse(tr("Empty ZOR password!"), QStringLiteral("Empty ZOR password!"));
}

// ---- State polling --------------------------------------------------------

void ZOR_Obj_List::zor_get_request()
{
    // One poll at a time. A call made while a reply is awaited does nothing, but the flags its
    // caller set stay, and the awaited reply serves them.
    if (web_host.isEmpty() || get_reply)
        return;
    if (!host_acceptable())
        return;
    get_reply = start_link_request(zor_get_script, state_query_items(password),
                                   &ZOR_Obj_List::zor_get_finish, &ZOR_Obj_List::zor_get_error);
}

void ZOR_Obj_List::zor_get_timer()
{
    // Tells zor_get_finish to adapt the interval and start the timer again. A poll asked for by a
    // button leaves the flag alone and so does not disturb the rhythm.
    get_from_timer = true;
    zor_get_request();
}

void ZOR_Obj_List::on_zor_get_btn_clicked()
{
    recorder->get_asked();
    // Stays set through failed or refused polls until show_state_ok fills the form from the first
    // good reply.
    want_coords = true;
    zor_get_request();
}

void ZOR_Obj_List::on_zor_get_offset_btn_clicked()
{
    want_offsets = true;
    zor_get_request();
}

void ZOR_Obj_List::zor_get_finish()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    // A finished signal from a reply already released, or replaced by a newer one, must not be
    // taken for the current poll.
    if (!get_reply || reply != get_reply)
        return;
    // A body that arrived whole before the size check could stop it fails as
    // if its error had come first, and ends like any failed request.
    const bool oversize = body_too_large(reply);
    // Comes before state_ok is read into was_ok: the error path clears state_ok, so an oversize
    // reply is treated just like a failed request.
    if (oversize)
        zor_get_error(QNetworkReply::UnknownContentError);
    const bool was_ok = state_ok;
    // Only apply_state_reply can set it again, so a failed, oversize or unreadable reply ends in
    // show_state_not_ok with the default first line.
    state_ok = false;
    QString first_line = QStringLiteral("State=Err");
    // The target's place, where the reply gave it.
    std::optional<ZOR_status_fields::Target> target;
    if (reply->error() == QNetworkReply::NoError && !oversize) {
        const ZOR_state_reply state = parse_state_reply(reply->readAll());
        first_line = state.first_line;
        // The events this reply brings carry its own sidereal time.
        if (state.sidereal_time)
            local_sidereal_time = *state.sidereal_time;
        recorder->state_replied(state.state_ok, escaped_controls(first_line));
        // Everything below reads what this stores: state_ok, tel_mode, the speeds and the
        // telescope record from which the target is taken.
        apply_state_reply(state);
        // The planner keeps the telescope's sidereal clock.
        if (state_ok && state.sidereal_time)
            reported_clock.reported(wall_clock_now(), *state.sidereal_time);
        if (state.ra2000 && state.dec2000)
            target = ZOR_status_fields::Target{telescope->ra_sec, telescope->decl_arcsec};
        status_fields->state_reply(state_ok, tel_mode, target);
        telescope->invalid = false;
        if (state.a_arcsec || state.z_arcsec)
            sky_window->telescope_position_reported();
        sky_window->telescope_moved();
        plan_window->telescope_moved(state_ok);
        find_window->telescope_moved(state_ok);
        tonight_window->follow_planner_clock();
        if (get_from_timer) {
            // shown_mode still holds the mode before this reply, as show_state_ok replaces it only
            // further down; the two modes can therefore be compared here. After a failed request
            // this block is not reached, and warn_link_failure starts the timer instead.
            get_interval = adapted_poll_interval(get_interval, tel_mode, shown_mode, state_ok, tel_va, tel_vz);
            get_from_timer = false;
            get_timer->start(get_interval);
        }
    }
    // The pointer is cleared before the window is updated; the reply's content has been copied out
    // by now.
    release_reply(get_reply);
    if (state_ok)
        show_state_ok(was_ok, target);
    else
        show_state_not_ok(was_ok, first_line);
}

// A key absent from the reply keeps its last value, except for state_ok, which always follows the
// reply.
void ZOR_Obj_List::apply_state_reply(const ZOR_state_reply &state)
{
    // With several levels the last one stands: after 1 and then 3, the label and buttons are those
    // of level 3.
    for (int level : state.levels)
        show_level(level);
    // tel_a keeps the reported value as the base from which zor_view_timer extrapolates, while the
    // record's a_arcsec moves on with each step. Both start afresh here; the same holds for Z.
    if (state.a_arcsec)
        telescope->a_arcsec = tel_a = *state.a_arcsec;
    if (state.z_arcsec)
        telescope->z_arcsec = tel_z = *state.z_arcsec;
    if (state.va)
        tel_va = *state.va;
    if (state.vz)
        tel_vz = *state.vz;
    if (state.off_a)
        off_a = *state.off_a;
    if (state.off_z)
        off_z = *state.off_z;
    if (state.ra2000) {
        // The text is kept as it came, for the object form; the record takes the parsed number.
        ra_text = *state.ra2000;
        telescope->ra_sec = parse_hms(ra_text);
    }
    if (state.dec2000) {
        dec_text = *state.dec2000;
        telescope->decl_arcsec = parse_dms(dec_text);
    }
    if (state.tel_mode)
        tel_mode = *state.tel_mode;
    state_ok = state.state_ok;
}

void ZOR_Obj_List::show_level(int level)
{
    // Levels in a reply lie within 1..4 and show_state_not_ok leaves 0, so the first level after a
    // bad state always gets past this test and brings the label and buttons back.
    if (level == passwd_level)
        return;
    passwd_level = level;
    recorder->level_reached(level);
    ui->zor_level_lab->setText(tr("Passwd Level = %1 ").arg(level));
    write_out_line(QStringLiteral("Passwd Level = ") + QString::number(level));
    set_command_buttons(level);
}

void ZOR_Obj_List::set_command_buttons(int level)
{
    const ZOR_command_access access = command_access(level);
    set_button_usable(ui->zor_send_btn, access.send);
    set_button_usable(ui->zor_stop_btn, access.stop_and_slew);
    set_button_usable(ui->zor_slew_btn, access.stop_and_slew);
}

void ZOR_Obj_List::show_state_ok(bool was_ok, const std::optional<ZOR_status_fields::Target> &target)
{
    // The zero point of the extrapolation; it belongs to the tel_a and tel_z just stored, so the
    // three must be renewed together.
    state_age.restart();
    // After a failure shown_mode is "Unknown", so the first good reply that names a mode counts as
    // a change even if the telescope never left that mode; this restores the label and its
    // colours.
    if (tel_mode != shown_mode) {
        // A reply without the target's place logs none.
        recorder->mode_changed(escaped_controls(tel_mode),
                               target ? std::optional<double>(target->ra_sec) : std::nullopt,
                               target ? std::optional<double>(target->decl_arcsec) : std::nullopt,
                               tel_a, tel_z);
        if (const auto colors = mode_colors(tel_mode))
            show_mode_colors(*colors);
        ui->zor_state_lab->setText(escaped_controls(tel_mode));
        shown_mode = tel_mode;
    }
    if (want_coords) {
        set_object(QString(), ra_text, dec_text, QStringLiteral("2000.0"));
        want_coords = false;
    }
    if (want_offsets) {
        ui->zor_offa_edt->setText(QStringLiteral("%1").arg(off_a, 0, 'f', 1));
        ui->zor_offz_edt->setText(QStringLiteral("%1").arg(off_z, 0, 'f', 1));
        want_offsets = false;
    }
    // Starts the extrapolation between polls; from here zor_view_timer keeps itself going until
    // the telescope is slow or the state is no longer ok.
    if (telescope_moving(tel_mode, tel_va, tel_vz))
        view_timer->start(view_interval);
    if (!was_ok)
        write_out_line(QStringLiteral("ZOR read Ok! "));
}

void ZOR_Obj_List::show_state_not_ok(bool was_ok, const QString &first_line)
{
    show_reply_message(first_line);
    clock_sidereal_time();
    // True only when a reply arrived and said something other than ok after a good one. A failed
    // request has cleared state_ok already, and its error line has been written.
    if (was_ok) {
        write_out_line(QStringLiteral("stime=") + QString::fromLatin1(format_hms(local_sidereal_time)));
        write_out_line(first_line);
    }
    plan_window->telescope_moved(false);
    find_window->telescope_moved(false);
    show_mode_colors(unknown_state_colors());
    show_mode_unknown();
    ui->zor_level_lab->setText(tr("Passwd Level = ? "));
    // 0 is outside the range a reply can give, so the next reported level is seen as new.
    passwd_level = 0;
    set_command_buttons(0);
}

void ZOR_Obj_List::show_mode_unknown()
{
    // Both are set alike, so that no change of mode is recorded until a reply names one.
    shown_mode = tel_mode = QStringLiteral("Unknown");
    ui->zor_state_lab->setText(tel_mode);
}

void ZOR_Obj_List::zor_get_error(QNetworkReply::NetworkError code)
{
    QNetworkReply *failed = get_reply;
    if (!failed)
        return;
    // The failed poll cannot restart the timer in zor_get_finish, so the warning is told to do it.
    warn_link_failure(report_link_error(code, failed), &ZOR_Obj_List::get_reply, true);
}

// pending names the member, get_reply or send_reply, rather than a reply, because the member may
// hold another reply, or none, by the time the box is closed.
void ZOR_Obj_List::warn_link_failure(const QString &text, QNetworkReply *ZOR_Obj_List::*pending,
                                     bool resume_awaited_poll)
{
    // Remembered before the stop: polling pauses while the box is open and resumes only if it was
    // running or if the failed poll came from the timer.
    const bool was_running = get_timer->isActive();
    if (was_running)
        get_timer->stop();
    // The box runs its own event loop, in which replies and timers go on and
    // the failed reply may be released and deleted. It therefore waits until
    // the reply's own signal has returned: no code of the reply may be on
    // the stack below that loop.
    const QPointer<QNetworkReply> failed(this->*pending);
    QTimer::singleShot(0, this, [this, text, pending, resume_awaited_poll, was_running, failed] {
        QMessageBox::warning(this, web_host + tr("HTTP error"), text);
        // Must read get_from_timer before it is cleared below; zor_get_finish leaves it set after
        // a failure, for this test.
        if (was_running || (resume_awaited_poll && get_from_timer))
            get_timer->start(durations().poll_after_failure_ms);
        if (resume_awaited_poll)
            get_from_timer = false;
        QNetworkReply *&reply = this->*pending;
        // Usually the finish slot has released the failed reply by now, and a newer request may
        // have taken its place, which must live on. An oversize command reply is still here and is
        // released at this point.
        if (reply && reply == failed)
            release_reply(reply);
    });
}

void ZOR_Obj_List::zor_view_timer()
{
    // Returning without a restart ends the extrapolation; the next good reply from a moving
    // telescope starts it again.
    if (!state_ok || !telescope_moving(tel_mode, tel_va, tel_vz))
        return;
    const double seconds = state_age.elapsed() / 1000.0;
    // Always reckoned from the reported position, so that steps do not add up their errors. With
    // tel_a 36000, tel_va 15 and 2500 ms elapsed, the record gets 36000 + 15 * 2.5 = 36037.5.
    telescope->a_arcsec = tel_a + tel_va * seconds;
    telescope->z_arcsec = tel_z + tel_vz * seconds;
    sky_window->telescope_moved();
    view_timer->start(view_interval);
}

void ZOR_Obj_List::show_reply_message(QString text)
{
    ui->statusbar->showMessage(escaped_controls(text));
    // Empties the waiting message, so a caller that wants a second line shown must set stat_msg
    // after this call, as zor_send_finish does.
    stat_msg.clear();
    QTimer::singleShot(durations().reply_message_ms, this, &ZOR_Obj_List::zor_show_stat_msg);
}

void ZOR_Obj_List::zor_show_stat_msg()
{
    // Ends the chain: the first line is shown, then the waiting one, whose display empties
    // stat_msg, and the next call clears the status bar.
    if (stat_msg.isEmpty())
        ui->statusbar->clearMessage();
    else
        show_reply_message(stat_msg);
}

// ---- Commands -------------------------------------------------------------

void ZOR_Obj_List::on_zor_send_btn_clicked()
{
    if (web_host.isEmpty())
        return;
    zor_send_request(QStringLiteral("Send"));
    hasten_poll(poll_after_send_ms);
}

void ZOR_Obj_List::on_zor_slew_btn_clicked()
{
    if (web_host.isEmpty())
        return;
    zor_send_request(QStringLiteral("Slew"));
    hasten_poll(poll_after_move_ms);
}

void ZOR_Obj_List::on_zor_stop_btn_clicked()
{
    if (web_host.isEmpty())
        return;
    zor_stop_request();
    hasten_poll(poll_after_move_ms);
}

void ZOR_Obj_List::hasten_poll(int interval)
{
    // A command does not start polling that is not running.
    if (!get_timer->isActive())
        return;
    get_timer->stop();
    get_interval = interval;
    // With the flag cleared, a state reply still on its way cannot replace the shortened interval
    // with an adapted one.
    get_from_timer = false;
    get_timer->start(get_interval);
}

void ZOR_Obj_List::zor_send_request(const QString &command_word)
{
    password = ui->zor_passwd_edt->text().simplified();
    // One command at a time: a second one is dropped, not queued, until send_reply is cleared.
    if (send_reply)
        return;
    ZOR_command_form form;
    form.password = password;
    form.ra = ui->zor_ra_edt->text();
    form.dec = ui->zor_decl_edt->text();
    form.epoch = ui->zor_epoch_edt->text();
    form.name = ui->zor_obj_edt->text();
    form.off_a = ui->zor_offa_edt->text();
    form.off_z = ui->zor_offz_edt->text();
    const ZOR_command_request request = target_command(form, command_word);
    const QString kind = command_word == QLatin1String("Slew") ? ZOR_log_kind::send_and_point : ZOR_log_kind::send_object;
    QString refused_line;
    switch (request.fault) {
    case ZOR_form_fault::empty_password:
        refuse_empty_password();
        refused_line = QStringLiteral("Empty ZOR password!");
        break;
    case ZOR_form_fault::bad_ra:
        refused_line = QStringLiteral("Wrong or Empty R.A. <") + request.refused_text + QLatin1Char('>');
        refuse(tr("Wrong or Empty R.A.!"), refused_line);
        break;
    case ZOR_form_fault::bad_dec:
        refused_line = QStringLiteral("Wrong or Empty Decl. <") + request.refused_text + QLatin1Char('>');
        refuse(tr("Wrong or Empty Decl."), refused_line);
        break;
    case ZOR_form_fault::none:
        break;
    }
    // A refused form leaves a line here in each case, so an empty one means that the items are
    // complete and may be sent.
    if (!refused_line.isEmpty()) {
        recorder->command_not_sent(kind, form.name, refused_line);
        return;
    }
    if (!host_acceptable())
        return;
    send_reply = start_link_request(zor_send_script, request.items, &ZOR_Obj_List::zor_send_finish,
                                    &ZOR_Obj_List::zor_send_error);
    // target_command has accepted both texts by now, so they are parsed here only for the record.
    recorder->command_sent(kind, form.name, parse_hms(form.ra), parse_dms(form.dec));
}

void ZOR_Obj_List::zor_stop_request()
{
    if (send_reply)
        return;
    password = ui->zor_passwd_edt->text().simplified();
    if (password.isEmpty()) {
        refuse_empty_password();
        recorder->command_not_sent(ZOR_log_kind::stopping, QString(), QStringLiteral("Empty ZOR password!"));
        return;
    }
    if (!host_acceptable())
        return;
    // Shares send_reply and both slots with Send and Slew, so its reply is read in the same way.
    send_reply = start_link_request(zor_send_script, stop_command_items(password),
                                    &ZOR_Obj_List::zor_send_finish, &ZOR_Obj_List::zor_send_error);
    recorder->command_sent(ZOR_log_kind::stopping, QString(), std::nullopt, std::nullopt);
}

void ZOR_Obj_List::zor_send_finish()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!send_reply || reply != send_reply)
        return;
    if (body_too_large(reply)) {
        zor_send_error(QNetworkReply::UnknownContentError);
        // The reply is not released here: the deferred part of warn_link_failure does it once the
        // box is closed, and until then no other command starts.
        return;
    }
    // A failed command has been reported by zor_send_error already; all that is left is to release
    // the reply.
    if (reply->error() == QNetworkReply::NoError) {
        const QList<QByteArray> lines = reply_lines(reply->readAll());
        recorder->command_replied(lines);
        if (!lines.isEmpty()) {
            const QString first = QString::fromUtf8(lines.first());
            show_reply_message(first);
            write_out_line(first);
        }
        // Starts at 1, the first line having been shown above. Each further line is written out,
        // and a "State" line on any of them sets state_ok without waiting for the next poll.
        for (int i = 1; i < lines.size(); ++i) {
            write_out_line(QString::fromUtf8(lines.at(i)));
            const bool state_line = lines.at(i).startsWith("State");
            if (state_line)
                state_ok = state_line_ok(lines.at(i));
            // The second line waits its turn in the status bar, unless it is the state.
            if (i == 1 && !state_line)
                stat_msg = QString::fromUtf8(lines.at(i));
        }
    }
    release_reply(send_reply);
}

void ZOR_Obj_List::zor_send_error(QNetworkReply::NetworkError code)
{
    QNetworkReply *failed = send_reply;
    if (!failed)
        return;
    const QString text = report_link_error(code, failed);
    recorder->command_failed(text);
    get_from_timer = false;
    warn_link_failure(text, &ZOR_Obj_List::send_reply, false);
}

// ---- Web host and password ------------------------------------------------

void ZOR_Obj_List::on_zor_host_btn_clicked()
{
    // Taken over before the checks: an emptied field leaves web_host empty, and then polls and
    // command buttons do nothing.
    web_host = ui->zor_host_edt->text().simplified();
    if (web_host.size() < 2)
        return;
    if (!host_acceptable())
        return;
    ui->statusbar->showMessage(tr("ZOR TCS Web-host: ") + web_host);
    recorder->host_set(web_host);
    // A reply still expected from the previous host must not adapt the interval set for the new
    // one.
    get_from_timer = false;
    get_interval = durations().poll_after_host_ms;
    get_timer->start(get_interval);
}

void ZOR_Obj_List::on_zor_host_cb_highlighted(QString text)
{
    web_host = text;
    ui->zor_host_edt->setText(text);
    // Called by hand, because setText does not emit editingFinished.
    on_zor_host_edt_editingFinished();
}

void ZOR_Obj_List::on_zor_host_edt_editingFinished()
{
    set_button_usable(ui->zor_host_btn, true);
}

void ZOR_Obj_List::on_zor_passwd_set_btn_clicked()
{
    password = ui->zor_passwd_edt->text().simplified();
    // The same limit as in state_query_items: a shorter password would not be sent, so a poll
    // could not bring its level.
    if (password.size() > 1)
        zor_get_request();
}

void ZOR_Obj_List::on_zor_passwd_edt_editingFinished()
{
    on_zor_passwd_set_btn_clicked();
}

void ZOR_Obj_List::on_zor_show_pass_btn_pressed()
{
    ui->zor_passwd_edt->setEchoMode(QLineEdit::Normal);
}

void ZOR_Obj_List::on_zor_show_pass_btn_released()
{
    ui->zor_passwd_edt->setEchoMode(QLineEdit::Password);
}
