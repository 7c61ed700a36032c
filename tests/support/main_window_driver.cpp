/*
 * Drives the main window and its list and sky windows from tests. The driver puts its message
 * handler and output capture in place before the window is made, and takes the window down before
 * either of them. Status bar messages are gathered by a signal as they come, so was_shown() and
 * shown_at() can answer after a message has gone. The reading and saving helpers start the work in
 * the list window and then wait for it to end.
 */
#include "main_window_driver.h"

#include "app/zor_obj_list.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTest>

namespace {

// A message handler is a plain function without an object, so the handler to pass messages on to
// is kept here.
QtMessageHandler passed_on = nullptr;

// The offscreen platform notes every change of a window's size hints (a
// status field that appears, a box); a desktop does not, and the note would
// land between the program's own lines in the test log.
void without_offscreen_notes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (passed_on)
        passed_on(type, context, message);
}

} // namespace

// Durations not set here keep the defaults of ZOR_durations.
ZOR_durations test_durations()
{
    ZOR_durations shortened;
    shortened.poll_after_host_ms = 20;
    shortened.request_deadline_ms = 1500;
    shortened.reply_message_ms = 300;
    shortened.status_tick_ms = 100;
    shortened.plan_tick_ms = 200;
    shortened.reading_bar_ms = 20;
    shortened.reading_bar_linger_ms = 20;
    shortened.view_tick_ms = 100;
    return shortened;
}

MainWindowDriver::MainWindowDriver(bool shown)
    : previous_handler(qInstallMessageHandler(without_offscreen_notes)), capture(new StdCapture),
      main_window(new ZOR_Obj_List)
{
    passed_on = previous_handler;
    since_made.start();
    QObject::connect(child<QStatusBar>("statusbar"), &QStatusBar::messageChanged, [this](const QString &message) {
        // The status bar also signals an empty text when a message is cleared; that is not a
        // message shown.
        if (!message.isEmpty())
            messages.append({message, since_made.elapsed()});
    });
    if (!shown)
        return;
    main_window->show();
    if (!QTest::qWaitForWindowExposed(main_window))
        qFatal("the main window did not come up");
}

MainWindowDriver::~MainWindowDriver()
{
    // The window goes while the capture still exists, so what it writes on closing is caught; the
    // capture itself goes after this body, with the members.
    close_window();
    qInstallMessageHandler(previous_handler);
}

void MainWindowDriver::close_window()
{
    delete main_window;
    // The destructor calls this again after a test has closed the window; deleting null does
    // nothing.
    main_window = nullptr;
}

bool MainWindowDriver::was_shown(const QString &message) const
{
    return shown_at(message) >= 0;
}

qint64 MainWindowDriver::shown_at(const QString &message) const
{
    for (const ShownMessage &shown : messages)
        if (shown.text == message)
            return shown.at_ms;
    return -1;
}

QString MainWindowDriver::status() const
{
    return child<QStatusBar>("statusbar")->currentMessage();
}

void MainWindowDriver::set_host(const QString &host)
{
    auto *edit = child<QLineEdit>("zor_host_edt");
    edit->setFocus();
    edit->setText(host);
    QTest::keyClick(edit, Qt::Key_Return);
    auto *change = child<QPushButton>("zor_host_btn");
    // The button has to be enabled by the typed text and Enter; a click on a disabled one would do
    // nothing, so the test stops here instead.
    if (!change->isEnabled())
        qFatal("\"Change\" stays disabled after a host was typed");
    QTest::mouseClick(change, Qt::LeftButton);
}

bool MainWindowDriver::poll_now()
{
    auto *timer = child<QTimer>("get_timer");
    if (!timer->isActive())
        return false;
    // This also sets the timer's interval to 0. The poll runs from the event loop, not inside this
    // call.
    timer->start(0);
    return true;
}

bool read_and_wait(ZOR_list *list, const QString &path)
{
    if (!list->start_reading(path))
        return false;
    wait_until([list] { return !list->reading_under_way(); }, 120000);
    return list->last_reading_succeeded();
}

bool save_and_wait(ZOR_list *list, const QString &path)
{
    int number = -1;
    bool ended = false;
    bool saved = false;
    const QMetaObject::Connection watch =
        QObject::connect(list, &ZOR_list::saving_finished, [&](int save, bool ok) {
            // The number is known once start_saving() returns; the end of any other save is passed
            // over.
            if (save == number) {
                ended = true;
                saved = ok;
            }
        });
    number = list->start_saving(path);
    wait_until([&] { return ended; }, 120000);
    // The lambda refers to local variables, so it must be disconnected before they go out of
    // scope.
    QObject::disconnect(watch);
    return saved;
}

ListAndSky::ListAndSky(QList<ZOR_object *> &objects, ZOR_object &telescope)
    : list_window(new ZOR_list(nullptr, &objects)), sky_view(new ZOR_sky(nullptr, &objects, &telescope))
{
    list_window->set_sky(sky_view.get());
    sky_view->set_list(list_window.get());
}

ListAndSky::~ListAndSky()
{
    // Members would be destroyed in reverse order, the sky view first; the explicit resets take
    // the list window down first.
    list_window.reset();
    sky_view.reset();
}
