#include "plan/curve_hover.h"

#include <QtTest>

// A pointer a few pixels off a drawn curve still finds the curve's point
// beneath it; farther off, nothing.
class TestCurveHover : public QObject
{
    Q_OBJECT

private slots:
    void nearest_point_data();
    void nearest_point();
};

void TestCurveHover::nearest_point_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("segment");
    QTest::addColumn<double>("along");
    // Drawn: (0,100) to (100,100) to (200,0).
    QTest::newRow("on the line") << QPointF(50, 100) << true << 0 << 0.5;
    QTest::newRow("4 px above") << QPointF(25, 96) << true << 0 << 0.25;
    QTest::newRow("6 px below, the reach") << QPointF(75, 106) << true << 0 << 0.75;
    QTest::newRow("7 px below") << QPointF(75, 107) << false << 0 << 0.0;
    QTest::newRow("beside the slope") << QPointF(153, 53) << true << 1 << 0.5;
    QTest::newRow("past the first vertex") << QPointF(-4, 101) << true << 0 << 0.0;
    QTest::newRow("past the last vertex, too far") << QPointF(206, -6) << false << 0 << 0.0;
    QTest::newRow("far away") << QPointF(100, 0) << false << 0 << 0.0;
}

void TestCurveHover::nearest_point()
{
    QFETCH(QPointF, pointer);
    QFETCH(bool, found);
    QFETCH(int, segment);
    QFETCH(double, along);
    const QVector<QPointF> drawn = {{0, 100}, {100, 100}, {200, 0}};
    const std::optional<ZOR_curve_hit> hit = nearest_on_curve(drawn, pointer, 6);
    QCOMPARE(hit.has_value(), found);
    if (!hit)
        return;
    QCOMPARE(hit->segment, segment);
    QVERIFY(std::fabs(hit->along - along) < 1e-9);
    // The same share of the plot's values: times and Z between the vertices.
    const QVector<QPointF> values = {{1000, 10}, {2000, 10}, {3000, 60}};
    const QPointF value = point_of_hit(values, *hit);
    QVERIFY(std::fabs(value.x() - (1000 + 1000 * (segment + along))) < 1e-6);
}

QTEST_GUILESS_MAIN(TestCurveHover)
#include "test_curve_hover.moc"
