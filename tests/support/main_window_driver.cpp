#include "main_window_driver.h"

#include "app/zor_obj_list.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

ZOR_durations test_durations()
{
    ZOR_durations shortened;
    shortened.poll_after_host_ms = 100;
    shortened.request_deadline_ms = 1500;
    shortened.reply_message_ms = 600;
    shortened.status_tick_ms = 100;
    shortened.message_room_ms = 600;
    shortened.plan_tick_ms = 200;
    return shortened;
}

MainWindowDriver::MainWindowDriver(bool shown) : capture(new StdCapture), main_window(new ZOR_Obj_List)
{
    if (!shown)
        return;
    main_window->show();
    if (!QTest::qWaitForWindowExposed(main_window))
        qFatal("the main window did not come up");
}

MainWindowDriver::~MainWindowDriver()
{
    close_window();
}

void MainWindowDriver::close_window()
{
    delete main_window;
    main_window = nullptr;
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
    if (!change->isEnabled())
        qFatal("\"Change\" stays disabled after a host was typed");
    QTest::mouseClick(change, Qt::LeftButton);
}

ListAndSky::ListAndSky(QList<ZOR_object *> &objects, ZOR_object &telescope)
    : list_window(new ZOR_list(nullptr, &objects)), sky_view(new ZOR_sky(nullptr, &objects, &telescope))
{
    list_window->set_sky(sky_view.get());
    sky_view->set_list(list_window.get());
}

ListAndSky::~ListAndSky()
{
    list_window.reset();
    sky_view.reset();
}
