#include "link_window_fixture.h"

#include "modal_box_closer.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

class TestLinkLargeReplies : public LinkWindowFixture
{
    Q_OBJECT

private slots:
    void large_replies_while_box_open_data();
    void large_replies_while_box_open();
};

// Replies far beyond any state reply, each refused while its box is open and
// the reply's end arrives in the box's own event loop; none may bring the
// program down.
void TestLinkLargeReplies::large_replies_while_box_open_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("length announced") << int(Kind::reply);
    QTest::newRow("flooded while busy") << int(Kind::flood);
}

void TestLinkLargeReplies::large_replies_while_box_open()
{
    QFETCH(int, kind);
    server->set_answers({{200, QByteArray(10 * 1024 * 1024, 'x'), Kind(kind)}});
    driver->set_host(server->host());
    {
        // The first poll after the host brings the first box; the rounds
        // below then count only the requests they make.
        ModalBoxCloser closer;
        closer.arm(0);
        QVERIFY(wait_until([&] { return closer.seen && !QApplication::activeModalWidget(); }, 15000));
        QCOMPARE(server->requests.size(), 1);
    }
    get_timer()->stop();
    for (int round = 0; round < 8; ++round) {
        ModalBoxCloser closer;
        closer.arm(400);
        const int before = server->requests.size();
        QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
        QVERIFY(wait_until([&] { return closer.seen && !QApplication::activeModalWidget(); }, 15000));
        QCOMPARE(closer.text, QStringLiteral("Reply larger than 65536 bytes"));
        // The refused reply is released: the next round's request goes out
        // (the network layer may send it twice, on a connection the server
        // closed under it and again on a new one).
        QVERIFY(server->requests.size() > before);
        QTest::qWait(50);
    }
}

QTEST_MAIN(TestLinkLargeReplies)
#include "test_link_large_replies.moc"
