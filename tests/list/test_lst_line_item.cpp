/*
 * Passes line texts through ZOR_line_text and a QListWidget item and reads them back, then strains
 * the block arena that lines, items and records are allocated from. A text goes into a
 * ZOR_line_text, LstLineItem::create builds an item from that line, and the text is read through
 * the item, the widget and its model. The arena tests call block_arena directly and judge it by
 * bytes, addresses, poisoning and resident pages. Arena state outlives a single test, so a test
 * may start with blocks that an earlier one filled and released.
 */
#include "base/block_arena.h"
#include "astro/zor_object.h"
#include "list/line_text.h"
#include "list/lst_format.h"
#include "list/lst_line_item.h"

#include <QListWidget>
#include <QRandomGenerator>
#include <QtTest>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A line as the target list keeps it, released at the end of the test.
using Kept_line = std::unique_ptr<ZOR_line_text, void (*)(ZOR_line_text *)>;

// Ownership ends in ZOR_line_text::release, not delete. Declared before the list in a test, the
// pointer is destroyed after it, so this reference to the line outlasts the items created from it.
Kept_line kept(const QString &text)
{
    return Kept_line(ZOR_line_text::make(text), &ZOR_line_text::release);
}

} // namespace

class TestLstLineItem : public QObject
{
    Q_OBJECT

private slots:
    void text_as_given_data();
    void text_as_given();
    void text_set_later();
    void arena_keeps_live_objects_apart();
    void released_memory_is_poisoned();
    void unused_end_of_a_block_stays_out_of_memory();
};

void TestLstLineItem::text_as_given_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("object line") << QStringLiteral(" 00 42 44.3  : +41 16 09   ; 2000.0 # M 31");
    QTest::newRow("empty") << QString();
    // U+00E0, U+00E9 and U+00FF, the last being the highest code that Latin-1 has.
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("# Beobachtet \xc3\xa0 l'\xc3\xa9t\xc3\xa9 \xc3\xbf");
    QTest::newRow("Cyrillic") << QString::fromUtf8("# \xd0\x9c\xd0\xb8\xd1\x80 \xd0\xb8 \xd0\xb7\xd0\xb2\xd1\x91\xd0\xb7\xd0\xb4\xd1\x8b");
    QTest::newRow("beyond the arena") << QString(70000, QLatin1Char('x'));
    QTest::newRow("control characters") << QStringLiteral("a\tb\rc");
    // A text at the limit is shown whole. One character more is cut to the limit plus an ellipsis,
    // so it is as long as before but ends differently.
    QTest::newRow("as long as is shown") << QString(shown_line_chars, QLatin1Char('y'));
    QTest::newRow("one beyond what is shown") << QString(shown_line_chars + 1, QLatin1Char('z'));
    QTest::newRow("long, Cyrillic") << QString(shown_line_chars * 2, QChar(0x0436));
}

// The text comes back unchanged through every way the list reads it; a line
// longer than the list shows is shown cut, and kept whole.
void TestLstLineItem::text_as_given()
{
    QFETCH(QString, text);
    const QString shown = text.size() > shown_line_chars ? text.left(shown_line_chars) + QChar(0x2026) : text;
    const Kept_line line = kept(text);
    QCOMPARE(line->text(), text);
    QCOMPARE(line->shown(shown_line_chars), shown);
    // A line too long for the arena is shared, never copied.
    if (std::size_t(text.size()) > block_arena::largest_allocation)
        QCOMPARE(line->text().constData(), text.constData());
    // A second line behind the tested one shows whether removing that one disturbs its neighbour.
    const Kept_line after = kept(QStringLiteral("after"));
    QListWidget list;
    list.addItem(QStringLiteral("before"));
    // Read once before the item belongs to a list, when no model stands behind it.
    QListWidgetItem *item = LstLineItem::create(line.get());
    QCOMPARE(item->text(), shown);
    QCOMPARE(lst_line_text(item), text);
    list.addItem(item);
    list.addItem(LstLineItem::create(after.get()));
    QCOMPARE(list.item(1)->text(), shown);
    QCOMPARE(list.item(1)->data(Qt::EditRole).toString(), shown);
    QCOMPARE(list.model()->data(list.model()->index(1, 0)).toString(), shown);
    QCOMPARE(lst_line_text(list.item(1)), text);
    QCOMPARE(list.item(2)->text(), QStringLiteral("after"));
    // Roles other than the text must stay unset: an item that answered them with its line would
    // show it as a tool tip.
    QVERIFY(!list.item(1)->data(Qt::ToolTipRole).isValid());
    // takeItem hands the item to the caller, who must delete it; the row after it then moves up
    // from 2 to 1.
    delete list.takeItem(1);
    QCOMPARE(list.item(1)->text(), QStringLiteral("after"));
}

void TestLstLineItem::text_set_later()
{
    const Kept_line line = kept(QStringLiteral("12 34 56 : 1 2 3"));
    QListWidget list;
    list.addItem(LstLineItem::create(line.get()));
    // Connected after addItem, so that the count covers what setText emits; it is read before
    // setData, which may report a change of its own.
    QSignalSpy changed(&list, &QListWidget::itemChanged);
    list.item(0)->setText(QStringLiteral("# now a comment"));
    QCOMPARE(list.item(0)->text(), QStringLiteral("# now a comment"));
    QCOMPARE(changed.count(), 1);
    list.item(0)->setData(Qt::ToolTipRole, QStringLiteral("tip"));
    QCOMPARE(list.item(0)->data(Qt::ToolTipRole).toString(), QStringLiteral("tip"));
    QCOMPARE(list.item(0)->text(), QStringLiteral("# now a comment"));
}

// Objects of many sizes, released in random order and allocated again over
// several blocks: every live object keeps its own bytes.
void TestLstLineItem::arena_keeps_live_objects_apart()
{
    // One allocation with the byte written over its whole length. A neighbour overlapping it would
    // change some of those bytes, unless it drew the same fill.
    struct Live
    {
        unsigned char *memory;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    // The fixed seed repeats the same sizes, fills and release order, so a failure can be
    // reproduced.
    QRandomGenerator random(7);
    auto allocate = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // bounded(400) gives 0 to 399, hence sizes of 1 to 400 bytes; zero is not asked for.
            const std::size_t size = 1 + random.bounded(400);
            auto *memory = static_cast<unsigned char *>(block_arena::allocate(size));
            QCOMPARE(reinterpret_cast<std::uintptr_t>(memory) % 8, std::uintptr_t(0));
            const auto fill = static_cast<unsigned char>(random.bounded(256));
            std::memset(memory, fill, size);
            live.push_back({memory, size, fill});
        }
    };
    // Checks the live objects before releasing any, then shuffles them, so that those popped off
    // the back are scattered over the blocks, until the number to keep is left.
    auto check_and_release = [&](std::size_t keep) {
        for (const Live &object : live)
            QVERIFY(std::all_of(object.memory, object.memory + object.size,
                                [&](unsigned char byte) { return byte == object.fill; }));
        std::shuffle(live.begin(), live.end(), random);
        while (live.size() > keep) {
            block_arena::release(live.back().memory);
            live.pop_back();
        }
    };
    // Sizes average about 200 bytes, so 20000 objects take some 4 MB. The 3000 left after the next
    // step lie scattered, and the second round must leave their bytes alone.
    allocate(20000);      // several blocks of 1 MiB
    check_and_release(3000);
    allocate(20000);
    check_and_release(0);
    allocate(20000);      // blocks given back are used again
    check_and_release(0);
    QVERIFY_EXCEPTION_THROWN(block_arena::allocate(block_arena::largest_allocation + 1), std::bad_alloc);
}

// Under AddressSanitizer a use of arena memory after its release, or beyond
// an object's end, is caught as it would be on the heap.
void TestLstLineItem::released_memory_is_poisoned()
{
#ifdef ZOR_ARENA_CHECKED
    auto *memory = static_cast<char *>(block_arena::allocate(20));
    QVERIFY(!__asan_region_is_poisoned(memory, 20));
    QVERIFY(__asan_address_is_poisoned(memory - 1));
    // 20 bytes round up to 24, the next multiple of 8, and the byte after that must be out of
    // bounds.
    QVERIFY(__asan_address_is_poisoned(memory + 24));
    block_arena::release(memory);
    QVERIFY(__asan_address_is_poisoned(memory));

    auto *record = new ZOR_object;
    ZOR_line_text *line = ZOR_line_text::make(QStringLiteral("12 34 56 : 1 2 3"));
    QListWidgetItem *item = LstLineItem::create(line);
    // The addresses are copied first, since they are still needed once the objects are gone.
    // Asking about poisoning does not read the memory itself.
    void *record_memory = record;
    void *line_memory = line;
    void *item_memory = item;
    QVERIFY(!__asan_address_is_poisoned(record_memory));
    delete record;
    delete item;
    ZOR_line_text::release(line);
    QVERIFY(__asan_address_is_poisoned(record_memory));
    QVERIFY(__asan_address_is_poisoned(line_memory));
    QVERIFY(__asan_address_is_poisoned(item_memory));
#else
    QSKIP("only a build with AddressSanitizer checks arena memory");
#endif
}

// A list's last block is resident only about as far as it holds objects.
void TestLstLineItem::unused_end_of_a_block_stays_out_of_memory()
{
    block_arena::trim(0);
    const std::uintptr_t block_size = std::uintptr_t(1) << 20;
    // Clears the low 20 bits of an address. This relies on blocks starting at multiples of 1 MiB:
    // two objects then share a block exactly when their results are equal.
    auto block_of = [&](const void *memory) { return reinterpret_cast<std::uintptr_t>(memory) & ~(block_size - 1); };
    std::vector<void *> objects{block_arena::allocate(1000)};
    // Past the block in use, which may be an old one, to a new one.
    while (block_of(objects.back()) == block_of(objects.front()))
        objects.push_back(block_arena::allocate(1000));
    const std::uintptr_t block = block_of(objects.back());
    // 200 objects of 1000 bytes take about 200000 of the block's 1048576 bytes. Writing to them
    // makes their pages resident; allocation alone need not.
    for (int i = 0; i < 200; ++i) {
        objects.push_back(block_arena::allocate(1000));
        std::memset(objects.back(), 1, 1000);
    }
    QCOMPARE(block_of(objects.back()), block);
    const long page = sysconf(_SC_PAGESIZE);
    // A failed call counts as not resident. The check at 100 KiB, which must find memory, shows
    // that the call works.
    auto resident = [&](std::uintptr_t offset) {
        unsigned char in_memory = 0;
        const int result = mincore(reinterpret_cast<void *>(block + offset), std::size_t(page), &in_memory);
        return result == 0 && (in_memory & 1) != 0;
    };
    // Offset 102400 lies among the written objects; 524288 and the last page lie beyond them.
    QVERIFY(resident(100 * 1024));
    QVERIFY(!resident(block_size / 2));
    QVERIFY(!resident(block_size - std::uintptr_t(page)));
    for (void *memory : objects)
        block_arena::release(memory);
}

// QListWidget needs a QApplication, which this main function creates before the tests run.
QTEST_MAIN(TestLstLineItem)

#include "test_lst_line_item.moc"
