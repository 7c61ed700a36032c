#pragma once

#include "app/zor_obj_list.h"
#include "canned_http_server.h"
#include "main_window_driver.h"

#include <QByteArray>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// The main window, shown, against a canned web service of its own for each
// test function; the preset hosts and the default password come from the
// program's settings.
class LinkWindowFixture : public QObject
{
    Q_OBJECT

public:
    static const QByteArray default_password;

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

protected:
    using Kind = CannedHttpServer::Kind;

    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    QString status() const { return driver->status(); }
    QString text_of(const char *name) const { return child<QLineEdit>(name)->text(); }
    QTimer *get_timer() const { return child<QTimer>("get_timer"); }
    bool wait_requests(int count, int ms = 5000);
    // Sets the host and waits until the first poll's reply shows the level.
    void become_level(int level, const char *mode = "Stopped");

    std::unique_ptr<CannedHttpServer> server;
    std::unique_ptr<MainWindowDriver> driver;
    ZOR_Obj_List *window = nullptr;
};
