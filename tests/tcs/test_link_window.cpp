/*
 * Checks how the main window talks to the telescope's web server, with a local server that gives
 * prepared answers in place of the telescope. A test usually sets the answers, brings the window
 * to a known level and mode with become_level(), then triggers a poll or clicks a button. It waits
 * for the request or for a visible effect of the reply before it compares labels, fields, timers
 * and output. Poll timer and server are shared by polls and commands, so tests that count requests
 * note the number just before the click and, where a poll could interfere, stop or lengthen the
 * timer.
 */
#include "app/zor_obj_list.h"
#include "astro/angles.h"

#include "link_window_fixture.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

// Qt Test calls each slot ending in _data first and then runs the slot of the same name without
// that ending once per row, so the column names and types in the two must agree.
class TestLinkWindow : public LinkWindowFixture
{
    Q_OBJECT

private slots:
    void first_poll_after_host();
    void level_unlocks_commands_data();
    void level_unlocks_commands();
    void same_level_twice_changes_nothing();
    void mode_colours();
    void not_ok_reply_data();
    void not_ok_reply();
    void last_line_without_line_feed();
    void get_from_zor_fills_form();
    void offsets_get();
    void display_timer_extrapolates_data();
    void display_timer_extrapolates();
    void send_and_point();
    void command_reply_messages();
    void command_refused_data();
    void command_refused();
    void stop_twice_sends_once();
    void host_field_data();
    void host_field();
    void highlighted_preset_takes_over();
    void password_set();
    void show_password_button();
};

void TestLinkWindow::first_poll_after_host()
{
    // The wait through the durations seam, shortened here; its real value
    // (a second) is asserted with the program's other timers.
    server->set_answers({CannedHttpServer::ok(state_body(1, "Stopped", "Stime=6.5\n"))});
    QElapsedTimer since_change;
    // The blanks around the host must be trimmed: the status message checked next contains the
    // bare name.
    driver->set_host(QStringLiteral("  ") + server->host() + QStringLiteral(" "));
    since_change.start();
    QVERIFY(driver->was_shown(QStringLiteral("ZOR TCS Web-host: ") + server->host()));
    QVERIFY(wait_requests(1));
    const qint64 waited = since_change.elapsed();
    // The lower limit shows that the first poll is delayed after a host change. The upper one
    // compares with a default-built ZOR_durations, which holds the unshortened wait, and so shows
    // that the shortened value is the one in use.
    QVERIFY2(waited >= durations().poll_after_host_ms && waited < ZOR_durations().poll_after_host_ms,
             qPrintable(QString::number(waited)));
    QCOMPARE(server->requests.first(), QStringLiteral("GET /tcs/ctrl/zor_get.cgi?Pass=") + default_password);

    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Stopped"); }));
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = 1 "));
    // Stime is in hours and local_sidereal_time in seconds: 6.5 * 3600 = 23400.
    QCOMPARE(local_sidereal_time, 23400.0);
    const QByteArray out = driver->out();
    QVERIFY2(out.contains("\nPasswd Level = 1\nZOR read Ok! \n"), out.constData());
    // A change of mode brings the next poll 1000 ms later.
    QVERIFY(get_timer()->isActive());
    QCOMPARE(get_timer()->interval(), 1000);
    // That poll, brought forward: the interval is checked above.
    QVERIFY(driver->poll_now());
    QVERIFY(wait_requests(2, 2000));
}

void TestLinkWindow::level_unlocks_commands_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("stop_and_slew");
    // Sending needs level 2, while stopping and slewing share a threshold of 4, which is why one
    // column serves both. Level 3 unlocks nothing beyond level 2.
    QTest::newRow("1") << 1 << false << false;
    QTest::newRow("2") << 2 << true << false;
    QTest::newRow("3") << 3 << true << false;
    QTest::newRow("4") << 4 << true << true;
}

void TestLinkWindow::level_unlocks_commands()
{
    QFETCH(int, level);
    QFETCH(bool, send);
    QFETCH(bool, stop_and_slew);
    become_level(level);
    const QList<QPair<const char *, bool>> buttons = {
        {"zor_send_btn", send}, {"zor_stop_btn", stop_and_slew}, {"zor_slew_btn", stop_and_slew}};
    for (const auto &button : buttons) {
        auto *widget = child<QPushButton>(button.first);
        // Enabled state and text colour are checked separately, because the colour comes from a
        // style sheet that the window must change together with the state.
        QCOMPARE(widget->isEnabled(), button.second);
        QCOMPARE(widget->styleSheet(), button.second ? QStringLiteral("color: black;") : QStringLiteral("color: gray;"));
    }
    // A reported level outlives a switch of language and back.
    child<QAction>("actionNatLang")->trigger();
    child<QAction>("actionNatLang")->trigger();
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = %1 ").arg(level));
}

void TestLinkWindow::same_level_twice_changes_nothing()
{
    become_level(3);
    // The same level again, in another mode that shows when the reply is in.
    server->set_answers({CannedHttpServer::ok(state_body(3, "Tracking"))});
    QVERIFY(driver->poll_now());
    QVERIFY(wait_requests(2, 3000));
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Tracking"); }));
    // The one line comes from become_level(). The level is written out only when it changes, so
    // the second reply must not add another, although its new mode was taken over.
    QCOMPARE(driver->out().count("Passwd Level = 3\n"), 1);
}

void TestLinkWindow::mode_colours()
{
    // Start from a mode with colours of its own; otherwise the check that an unknown mode leaves
    // the colours alone could not tell them from the defaults.
    become_level(1, "Pointing");
    auto *label = child<QLabel>("zor_state_lab");
    QCOMPARE(label->text(), QStringLiteral("Pointing"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::blue));

    // A mode the table does not know shows its name in the colours it had.
    server->set_answers({CannedHttpServer::ok(state_body(1, "Parked"))});
    QVERIFY(driver->poll_now());
    QVERIFY(wait_until([&] { return label->text() == QLatin1String("Parked"); }));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::blue));
}

void TestLinkWindow::not_ok_reply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");   // in the status bar, and as written to standard output
    // In these rows the expected text is the first line of the body, with control bytes written as
    // \xNN and the line end dropped. Level=4 in a reply that is not Ok must have no effect.
    QTest::newRow("wrong password text") << QByteArray("Bad password\nLevel=4\n") << "Bad password";
    // The comparison with Ok is exact: a blank after the equals sign is enough to make the reply
    // count as not Ok.
    QTest::newRow("State with a blank") << QByteArray("State= Ok\nLevel=4\n") << "State= Ok";
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\x7f\nmore") << "\\x01\\x02garbage\\x7f";
    QTest::newRow("terminal title and clear screen")
        << QByteArray("\x1b]0;owned\x07\x1b[2JState=Err\r\nLevel=4\n") << "\\x1b]0;owned\\x07\\x1b[2JState=Err";
    // With no first line to show, the window falls back to State=Err.
    QTest::newRow("empty body") << QByteArray() << "State=Err";
}

void TestLinkWindow::not_ok_reply()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    // Level 4 and a known mode come first, so that the label, the colours and the three buttons
    // all have something to lose when the bad reply arrives.
    become_level(4, "Tracking");
    server->set_answers({CannedHttpServer::ok(body)});
    QVERIFY(driver->poll_now());
    auto *label = child<QLabel>("zor_state_lab");
    QVERIFY(wait_until([&] { return label->text() == QLatin1String("Unknown"); }));
    QVERIFY(driver->was_shown(shown));
    // The level turns to unknown, not to 1 or to the 4 held before, and the buttons are locked
    // with it until an Ok reply reports a level again.
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = ? "));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(QStringLiteral("lightgray")));
    for (const char *name : {"zor_send_btn", "zor_stop_btn", "zor_slew_btn"})
        QVERIFY(!child<QPushButton>(name)->isEnabled());
    // The first not-Ok reply after an Ok one is logged with the clock's sidereal time.
    const QByteArray out = driver->out();
    QVERIFY2(out.contains("\nstime="), out.constData());
    QVERIFY2(out.contains("\n" + shown.toUtf8() + "\n"), out.constData());
    // The escaped form was found above; this makes sure that the raw escape byte did not reach
    // standard output as well, where a terminal would act on it.
    QVERIFY(!out.contains('\x1b'));
    QVERIFY(local_sidereal_time >= 0);
    // The message goes after about three seconds.
    QVERIFY(wait_until([&] { return status().isEmpty(); }, 4500));
}

// A last line without a line feed is read whole, so its "Ok" still counts.
void TestLinkWindow::last_line_without_line_feed()
{
    become_level(1, "Stopped");
    // State=Ok is put last on purpose. If the parser dropped the unfinished line, the reply would
    // count as not Ok, and neither the level nor the mode before it would be taken over.
    server->set_answers({CannedHttpServer::ok("Level=2\nTelMode=Tracking\nState=Ok")});
    QVERIFY(driver->poll_now());
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Tracking"); }));
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = 2 "));
}

void TestLinkWindow::get_from_zor_fills_form()
{
    // Without a host nothing is sent; the wish waits for the first Ok reply.
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(server->requests.isEmpty());
    // Typed while the wish is pending, to show below that filling the form clears the object name,
    // as the reply brings coordinates without one.
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("old"));
    server->set_answers({CannedHttpServer::ok(state_body(1, "Tracking", "ra2000=12:34:56.78\ndec2000=-05:30:00.0\n"))});
    driver->set_host(server->host());
    QVERIFY(wait_until([&] { return text_of("zor_ra_edt") == QLatin1String("12:34:56.78"); }));
    QCOMPARE(text_of("zor_decl_edt"), QStringLiteral("-05:30:00.0"));
    QCOMPARE(text_of("zor_obj_edt"), QString());
    QCOMPARE(text_of("zor_epoch_edt"), QStringLiteral("2000.0"));
    // The reply's text is also stored as numbers: 12 * 3600 + 34 * 60 + 56.78 = 45296.78 seconds
    // of time, and -(5 * 3600 + 30 * 60) = -19800 seconds of arc.
    QCOMPARE(window->telescope_position().ra_sec, 45296.78);
    QCOMPARE(window->telescope_position().decl_arcsec, -19800.0);
}

void TestLinkWindow::offsets_get()
{
    become_level(1, "Tracking");
    server->set_answers({CannedHttpServer::ok(state_body(1, "Tracking", "offA=1.5\noffZ=-3\n"))});
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_get_offset_btn"), Qt::LeftButton);
    // Sent at once, not by the timer.
    QVERIFY(wait_requests(before + 1, 500));
    QVERIFY(wait_until([&] { return text_of("zor_offa_edt") == QLatin1String("1.5"); }));
    // Offsets are shown with at least one decimal: the reply's -3 becomes -3.0.
    QCOMPARE(text_of("zor_offz_edt"), QStringLiteral("-3.0"));
}

void TestLinkWindow::display_timer_extrapolates_data()
{
    QTest::addColumn<QByteArray>("speeds");
    QTest::addColumn<bool>("moving");
    QTest::newRow("moving") << QByteArray("VA=100\nVZ=-50\n") << true;
    // The limit itself does not count as moving: a speed must exceed 10 before the display timer
    // runs. Together with the row above, this catches a comparison that includes the limit.
    QTest::newRow("exactly 10 is still") << QByteArray("VA=10\nVZ=0\n") << false;
}

void TestLinkWindow::display_timer_extrapolates()
{
    QFETCH(QByteArray, speeds);
    QFETCH(bool, moving);
    // Begin at rest, so that the timer's state below results from the speeds in the next reply.
    become_level(1, "Stopped");
    server->set_answers({CannedHttpServer::ok(state_body(1, "Pointing", "A=10\nZ=30\n" + speeds))});
    QVERIFY(driver->poll_now());
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Pointing"); }));
    // The server is then made to stall so that only the display timer moves the marker.
    server->set_answers({{200, QByteArray(), Kind::hang}});
    QElapsedTimer since;
    since.start();
    QCOMPARE(child<QTimer>("view_timer")->isActive(), moving);
    // A tick and a half of the display timer (the window's shortened one).
    const int tick = durations().view_tick_ms;
    QCOMPARE(child<QTimer>("view_timer")->interval(), tick);
    // The wait is 1.6 ticks, enough for one tick to fire even if it comes a little late. With a
    // tick of 100 ms it would last 160 ms.
    QTest::qWait(tick * 8 / 5);
    const ZOR_object &telescope = window->telescope_position();
    if (!moving) {
        // A still telescope keeps exactly the reported position: A=10 degrees is 10 * 3600 = 36000
        // seconds of arc.
        QCOMPARE(telescope.a_arcsec, 36000.0);
        return;
    }
    // At least one tick has moved it by its speed times the time since the reply.
    const double seconds = since.elapsed() / 1000.0;
    // A fifth of a tick is allowed for timer inaccuracy. With a tick of 100 ms, this is 0.08 s, so
    // at a speed of 100 seconds of arc per second the marker must have passed 36008.
    const double one_tick = tick * 0.8 / 1000;
    QVERIFY2(telescope.a_arcsec > 36000 + 100 * one_tick && telescope.a_arcsec <= 36000 + 100 * seconds,
             qPrintable(QString::number(telescope.a_arcsec)));
    // Z starts at 30 * 3600 = 108000 and has a negative speed, so it must fall; this catches a
    // lost sign or an axis left out.
    QVERIFY2(telescope.z_arcsec < 108000 - 50 * one_tick, qPrintable(QString::number(telescope.z_arcsec)));
    QVERIFY(child<QTimer>("view_timer")->isActive());
}

void TestLinkWindow::send_and_point()
{
    become_level(4);
    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("operate"));
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("M 31"));
    child<QLineEdit>("zor_ra_edt")->setText(QStringLiteral("12:30:00"));
    child<QLineEdit>("zor_decl_edt")->setText(QStringLiteral("+05:30:00"));
    child<QLineEdit>("zor_epoch_edt")->setText(QStringLiteral("2000.0"));
    server->set_answers({CannedHttpServer::ok("Pointing to M 31\nState=Ok\n")});
    // An active poll timer shows that the window is done with the previous request, so the click
    // below is not held back behind it.
    QVERIFY(wait_until([&] { return get_timer()->isActive(); }));
    // Counted right before the click, with no event loop in between, so requests.at(before) is the
    // first request made after it.
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_slew_btn"), Qt::LeftButton);
    // A command that is accepted sets the poll timer to 600 ms, unlike a refused one, which leaves
    // it at 1000 ms.
    QCOMPARE(get_timer()->interval(), 600);
    QVERIFY(wait_requests(before + 1));
    // Blanks in the name and in the message are sent as %20, while the plus sign of the
    // declination and the colons go out unchanged. The parameter order is part of the comparison
    // too.
    QCOMPARE(server->requests.at(before),
             QStringLiteral("GET /tcs/ctrl/zor_send.cgi?Pass=operate&RA=12:30:00&Dec=+05:30:00&Epoch=2000.0"
                            "&Name=M%2031&Mess=from%20ZOR_Obj_List&Cmd=Slew"));
    QVERIFY(wait_until([&] { return driver->was_shown(QStringLiteral("Pointing to M 31")); }));
    QVERIFY(driver->out().contains("\nPointing to M 31\nState=Ok\n"));
}

void TestLinkWindow::command_reply_messages()
{
    become_level(4);
    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("operate"));
    // Fields of one digit are accepted as long as there are three of them; compare the rows with
    // two fields in command_refused_data().
    child<QLineEdit>("zor_ra_edt")->setText(QStringLiteral("1:2:3"));
    child<QLineEdit>("zor_decl_edt")->setText(QStringLiteral("+4:5:6"));
    server->set_answers({CannedHttpServer::ok("Accepted\nQueued second\nState=Ok\n")});
    QTest::mouseClick(child<QPushButton>("zor_send_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return driver->was_shown(QStringLiteral("Queued second")); }, 4000));
    // Not before the first message's time is over.
    const qint64 between = driver->shown_at(QStringLiteral("Queued second")) - driver->shown_at(QStringLiteral("Accepted"));
    // The second line has to wait for its turn in the status bar. A sixth of the message time is
    // allowed for timer inaccuracy: of 600 ms, for example, at least 500 must have passed.
    QVERIFY2(driver->was_shown(QStringLiteral("Accepted")) && between >= durations().reply_message_ms * 5 / 6,
             qPrintable(QString::number(between)));
    QVERIFY(wait_until([&] { return status().isEmpty(); }, 4000));
}

void TestLinkWindow::command_refused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    // A password of blanks counts as empty. It is the one case here where screen and log carry the
    // same text; the others add the rejected value to the log, trimmed and in angle brackets.
    QTest::newRow("no password") << " " << "1:2:3" << "+1:2:3" << "Empty ZOR password!" << "Empty ZOR password!";
    QTest::newRow("R.A. of two fields") << "pw" << "12:30" << "+1:2:3" << "Wrong or Empty R.A.!" << "Wrong or Empty R.A. <12:30>";
    // Checking stops at the first error: the declination is wrong as well, but only R.A. is
    // reported.
    QTest::newRow("both wrong") << "pw" << "" << "x" << "Wrong or Empty R.A.!" << "Wrong or Empty R.A. <>";
    QTest::newRow("Decl. of two fields") << "pw" << "1:2:3" << " 45:30 " << "Wrong or Empty Decl." << "Wrong or Empty Decl. <45:30>";
}

void TestLinkWindow::command_refused()
{
    QFETCH(QString, password);
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    become_level(4);
    QVERIFY(wait_until([&] { return get_timer()->isActive(); }));
    child<QLineEdit>("zor_passwd_edt")->setText(password);
    child<QLineEdit>("zor_ra_edt")->setText(ra);
    child<QLineEdit>("zor_decl_edt")->setText(dec);
    get_timer()->stop();
    const int before = server->requests.size();
    // Such a long interval keeps a regular poll from slipping in, and makes the drop to 1000 ms
    // below visible as the effect of the refused command.
    get_timer()->start(20000);
    QTest::mouseClick(child<QPushButton>("zor_send_btn"), Qt::LeftButton);
    QCOMPARE(status(), shown);
    QVERIFY(driver->err().endsWith((logged + QLatin1Char('\n')).toUtf8()));
    // Refused, yet the next poll is brought forward.
    QCOMPARE(get_timer()->interval(), 1000);
    QVERIFY(driver->poll_now());
    QVERIFY(wait_requests(before + 1, 1500));
    // The first request after the click is a poll, so the refused command was dropped and not
    // merely postponed.
    QVERIFY(server->requests.at(before).startsWith(QLatin1String("GET /tcs/ctrl/zor_get.cgi")));
}

void TestLinkWindow::stop_twice_sends_once()
{
    become_level(4);
    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("operate"));
    server->set_answers({CannedHttpServer::ok("Stopping\nState=Ok\n")});
    // With the timer stopped no regular poll can mix into the list of requests compared at the
    // end.
    get_timer()->stop();
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_stop_btn"), Qt::LeftButton);
    // The second click follows before any event loop runs, so the first command cannot have been
    // answered yet.
    QTest::mouseClick(child<QPushButton>("zor_stop_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return driver->was_shown(QStringLiteral("Stopping")); }));
    // Leaves time for a second request to arrive, if there were one; the comparison of the whole
    // remaining list would then fail.
    QTest::qWait(200);
    // Stopping needs only the password and the command: the coordinate fields were left alone and
    // are neither checked nor sent.
    QCOMPARE(server->requests.mid(before),
             QStringList{QStringLiteral("GET /tcs/ctrl/zor_send.cgi?Pass=operate&Cmd=Stop")});
}

void TestLinkWindow::host_field_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("polling");
    // After trimming, fewer than two characters are ignored without a message. Longer names that
    // are not valid are refused with one, and the log quotes them without the outer blanks.
    QTest::newRow("one character") << "x" << "" << "" << false;
    QTest::newRow("empty") << "   " << "" << "" << false;
    QTest::newRow("path") << "evil/x" << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <evil/x>\n" << false;
    QTest::newRow("credentials") << "u@h" << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <u@h>\n" << false;
    QTest::newRow("blank inside") << " tcs  web " << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <tcs web>\n" << false;
    // The name before the colon is fine; 99999 is refused because port numbers have 16 bits and
    // end at 65535.
    QTest::newRow("port beyond 65535") << "tcs-web:99999" << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <tcs-web:99999>\n" << false;
    QTest::newRow("no IPv6 address") << "[1]" << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <[1]>\n" << false;
    QTest::newRow("empty label") << "a..b" << "Wrong ZOR Web-host name!" << "Wrong ZOR Web-host name <a..b>\n" << false;
    QTest::newRow("a good one") << " tcs-web:8080 " << "ZOR TCS Web-host: tcs-web:8080" << "" << true;
}

void TestLinkWindow::host_field()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QFETCH(bool, polling);
    driver->set_host(typed);
    QCOMPARE(status(), shown);
    const QString err = QString::fromLocal8Bit(driver->err());
    // Standard error is searched for the host message and not required to be empty, since other
    // output may be there.
    if (logged.isEmpty())
        QVERIFY2(!err.contains(QLatin1String("Web-host")), qPrintable(err));
    else
        QVERIFY2(err.endsWith(logged), qPrintable(err));
    // It is enough that the timer was started. The test does not wait for the request itself, so
    // the host name in the good row need not exist.
    QCOMPARE(get_timer()->isActive(), polling);
    QVERIFY(child<QPushButton>("zor_host_btn")->isEnabled());
}

void TestLinkWindow::highlighted_preset_takes_over()
{
    CannedHttpServer other;
    // The two servers report different modes, so the label tells which of them a reply came from:
    // Tracking from this one, Stopped from the fixture's.
    other.set_answers({CannedHttpServer::ok(state_body(3, "Tracking"))});
    server->set_answers({CannedHttpServer::ok(state_body(1, "Stopped"))});
    driver->set_host(server->host());
    QVERIFY(wait_requests(1));
    // Its reply in, so that "Get" below is not held back behind it until the next poll.
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Stopped"); }));
    auto *presets = child<QComboBox>("zor_host_cb");
    // Invoking the signal stands in for moving through the open list. The first entry is replaced
    // at once by the second, so no request is expected at its address; it only shows that each
    // highlight fills the field.
    QVERIFY(QMetaObject::invokeMethod(presets, "highlighted", Q_ARG(QString, QStringLiteral("127.0.0.1:9"))));
    QCOMPARE(text_of("zor_host_edt"), QStringLiteral("127.0.0.1:9"));
    QVERIFY(QMetaObject::invokeMethod(presets, "highlighted", Q_ARG(QString, other.host())));
    QCOMPARE(text_of("zor_host_edt"), other.host());
    // Without "Change" the next request already goes to the highlighted host.
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return !other.requests.isEmpty(); }));
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Tracking"); }));
}

void TestLinkWindow::password_set()
{
    server->set_answers({CannedHttpServer::ok(state_body(1, "Stopped"))});
    driver->set_host(server->host());
    // Stopped before the first poll is due, so that any request seen from here on was caused by
    // the password button.
    get_timer()->stop();
    auto *field = child<QLineEdit>("zor_passwd_edt");
    // One character is too short for a password: the click must neither send anything nor change
    // the level, which is still unknown.
    field->setText(QStringLiteral("q"));
    QTest::mouseClick(child<QPushButton>("zor_passwd_set_btn"), Qt::LeftButton);
    QTest::qWait(200);
    QVERIFY(server->requests.isEmpty());
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = ? "));

    field->setText(QStringLiteral(" new pw "));
    QTest::mouseClick(child<QPushButton>("zor_passwd_set_btn"), Qt::LeftButton);
    QVERIFY(wait_requests(1, 500));
    // The outer blanks are trimmed, while the inner one belongs to the password and is encoded as
    // %20.
    QCOMPARE(server->requests.first(), QStringLiteral("GET /tcs/ctrl/zor_get.cgi?Pass=new%20pw"));
    // Not a timer request: once its reply is in, the poll timer stays as it was.
    QVERIFY(wait_until([&] { return child<QLabel>("zor_level_lab")->text() == QLatin1String("Passwd Level = 1 "); }));
    QVERIFY(!get_timer()->isActive());
}

void TestLinkWindow::show_password_button()
{
    auto *field = child<QLineEdit>("zor_passwd_edt");
    auto *button = child<QPushButton>("zor_show_pass_btn");
    field->setText(QStringLiteral("hidden"));
    // Press and release are sent separately because the text is readable only while the button is
    // held down; a single click would end in the hidden state and prove nothing about the time
    // between.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
}

QTEST_MAIN(TestLinkWindow)
#include "test_link_window.moc"
