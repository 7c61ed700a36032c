#include "link_window_fixture.h"

#include "program_settings.h"
#include "widget_lookup.h"

#include <QLabel>
#include <QtTest>

const QByteArray LinkWindowFixture::default_password = "topsecret";

void LinkWindowFixture::initTestCase()
{
    QVERIFY(set_up_as_program("[link]\ndefault_password=" + default_password
                              + "\npreset_host_1=127.0.0.1:1\npreset_host_2=127.0.0.1:2\npreset_host_3=127.0.0.1:3\n"));
    // Every test sets a host and waits for its first poll, and several watch
    // reply messages come and go or the marker tick: shorter than the other
    // windows' tests need them.
    ZOR_durations shortened = test_durations();
    shortened.poll_after_host_ms = 1;
    shortened.reply_message_ms = 50;
    shortened.view_tick_ms = 50;
    set_durations(shortened);
}

void LinkWindowFixture::cleanupTestCase()
{
    set_durations(ZOR_durations());
}

void LinkWindowFixture::init()
{
    server.reset(new CannedHttpServer);
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void LinkWindowFixture::cleanup()
{
    driver->close_window();
    window = nullptr;
    const QByteArray out = driver->out();
    const QByteArray err = driver->err();
    driver.reset();
    server.reset();
    // Whatever a test did, the password reached no output.
    QVERIFY2(!out.contains(default_password), out.constData());
    QVERIFY2(!err.contains(default_password), err.constData());
}

bool LinkWindowFixture::wait_requests(int count, int ms)
{
    return wait_until([&] { return server->requests.size() >= count; }, ms);
}

void LinkWindowFixture::become_level(int level, const char *mode)
{
    server->set_answers({CannedHttpServer::ok(state_body(level, mode))});
    driver->set_host(server->host());
    QVERIFY(wait_until([&] {
        return child<QLabel>("zor_level_lab")->text() == QStringLiteral("Passwd Level = %1 ").arg(level);
    }));
}
