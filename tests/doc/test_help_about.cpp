/*
 * Checks the manual window and the about window as real widgets: their form, button positions and
 * texts, and what they do on clicks, keys and resizes. Each test builds its own window and finds
 * the buttons by object name. init() supplies a fresh temporary folder each time, where
 * write_file() puts the pages that load_help() then reads. Tests that measure button positions
 * show the window and wait for it to be exposed first.
 */
#include "doc/zor_about.h"
#include "base/version.h"
#include "doc/zor_help.h"

#include "std_capture.h"
#include "test_files.h"

#include <QScrollBar>
#include <QtTest>
#include <QtWidgets>

#include <memory>

class TestHelpAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void help_form();
    void help_buttons_follow_size_data();
    void help_buttons_follow_size();
    void help_loads_utf8_and_scrolls_to_begin();
    void help_missing_or_unreadable_data();
    void help_missing_or_unreadable();
    void help_close_hides();

    void about_form_and_text();
    void escape_closes_data();
    void escape_closes();
    void about_box_width_follows_window_at_build();
    void about_keeps_one_document();

private:
    QString write_file(const QString &name, const QByteArray &contents);
    static QTextTable *about_table(ZOR_about &about);

    // Replaced before each test and each data row; the old folder is removed with its files at
    // that moment.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestHelpAbout::initTestCase()
{
    // Otherwise Qt would take the name of the test's own executable as the application name.
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
}

void TestHelpAbout::init()
{
    dir.reset(new QTemporaryDir);
}

QString TestHelpAbout::write_file(const QString &name, const QByteArray &contents)
{
    return write_test_file(*dir, name, contents);
}

void TestHelpAbout::help_form()
{
    ZOR_help help;
    QCOMPARE(help.objectName(), QStringLiteral("ZOR_help"));
    QCOMPARE(help.size(), QSize(566, 436));
    QCOMPARE(help.windowTitle(), QStringLiteral("ZOR_Obj_List manual"));
    auto *close = help.findChild<QPushButton *>(QStringLiteral("Close"));
    auto *begin = help.findChild<QPushButton *>(QStringLiteral("Begin"));
    // A child of the window itself and not of its viewport, so the button does not scroll away
    // with the text.
    QCOMPARE(close->parentWidget(), &help);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(close->size(), QSize(61, 26));
    QCOMPARE(begin->text(), QStringLiteral("^"));
    QCOMPARE(begin->toolTip(), QStringLiteral("To the beginning"));
    QCOMPARE(begin->size(), QSize(31, 26));
    QCOMPARE(begin->font().pointSize(), 17);
    QVERIFY(help.document());
    // As a child of the window the document is deleted along with it.
    QCOMPARE(help.document()->parent(), &help);
}

void TestHelpAbout::help_buttons_follow_size_data()
{
    QTest::addColumn<QSize>("size");
    // A resize to the size the window already has sends no resize event, so this row checks the
    // places the buttons get without one.
    QTest::newRow("form size") << QSize(566, 436);
    QTest::newRow("400 x 300") << QSize(400, 300);
}

// "Close" centred 2 pixels above the bottom edge, at least its form's size
// and as large as its text needs, "^" at its left; the text of the manual
// ends above them.
void TestHelpAbout::help_buttons_follow_size()
{
    QFETCH(QSize, size);
    ZOR_help help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The resize waits for exposure because a window manager may still change the size while it
    // puts the window on the screen.
    help.resize(size);
    auto *close = help.findChild<QPushButton *>(QStringLiteral("Close"));
    auto *begin = help.findChild<QPushButton *>(QStringLiteral("Begin"));
    // With a button of 61 x 26 in a window of 566 x 436, "Close" is at x = (566 - 61) / 2 = 252
    // and y = 436 - 26 - 2 = 408. "^" then begins at x = 252 - 31 = 221.
    QCOMPARE(close->pos(), QPoint((size.width() - close->width()) / 2, size.height() - close->height() - 2));
    QCOMPARE(begin->pos(), QPoint(close->x() - begin->width(), size.height() - begin->height() - 2));
    QVERIFY(close->width() >= close->sizeHint().width() && close->height() >= close->sizeHint().height());
    QVERIFY(close->width() >= 61 && close->height() >= 26);
    QCOMPARE(begin->size(), QSize(31, 26));
    // QRect::bottom() is the last pixel row inside the rectangle, so "less than" already means
    // that the text and the button do not overlap.
    for (const QPushButton *button : {close, begin})
        QVERIFY2(help.viewport()->geometry().bottom() < button->y(), qPrintable(button->objectName()));
}

void TestHelpAbout::help_loads_utf8_and_scrolls_to_begin()
{
    // The heading is written as UTF-8 bytes and the page declares no encoding, so load_help() has
    // to take it as UTF-8 by itself. Read as Latin-1, each letter would turn into two characters.
    QByteArray page = "<html><body><a name=\"begin\"></a><h1>\xd0\x9d\xd0\xb5\xd0\xb1\xd0\xbe</h1>";
    // Enough paragraphs to make the page taller than the window; without a scroll range the click
    // on "^" would prove nothing.
    for (int i = 0; i < 200; ++i)
        page += "<p>line " + QByteArray::number(i) + "</p>";
    page += "</body></html>";
    ZOR_help help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    help.load_help(write_file(QStringLiteral("manual.html"), page));
    QVERIFY(help.toPlainText().startsWith(QString::fromUtf8("\xd0\x9d\xd0\xb5\xd0\xb1\xd0\xbe")));
    QScrollBar *bar = help.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Starts from the far end, so that the click has to move the view.
    bar->setValue(bar->maximum());
    QTest::mouseClick(help.findChild<QPushButton *>(QStringLiteral("Begin")), Qt::LeftButton);
    // The anchor at the top comes to the top of the view.
    QVERIFY2(bar->value() < 10, qPrintable(QString::number(bar->value())));
}

void TestHelpAbout::help_missing_or_unreadable_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("line");
    QTest::newRow("missing") << false << "Can't find %1! Does not exist?";
    QTest::newRow("unreadable") << true << "Can't read %1! Unreadable?";
}

void TestHelpAbout::help_missing_or_unreadable()
{
    QFETCH(bool, exists);
    QFETCH(QString, line);
    ZOR_help help;
    // A good page goes in first, to show that a failed load leaves the old text in place.
    help.load_help(write_file(QStringLiteral("first.html"), "<html><body>first manual</body></html>"));
    // A folder exists but cannot be read as a file.
    const QString path = exists ? dir->path() : dir->filePath(QStringLiteral("none.html"));
    // The title is spoilt on purpose: load_help() must set it again even when the page cannot be
    // loaded.
    help.setWindowTitle(QStringLiteral("changed"));
    QByteArray out;
    {
        // Begins after the first load, so only the output of the failed one is compared. The text
        // is taken while the capture still exists.
        StdCapture capture;
        help.load_help(path);
        out = capture.out();
    }
    QCOMPARE(QString::fromLocal8Bit(out), line.arg(path) + QLatin1Char('\n'));
    QCOMPARE(help.toPlainText(), QStringLiteral("first manual"));
    QCOMPARE(help.windowTitle(), QStringLiteral("ZOR_Obj_List manual"));
}

void TestHelpAbout::help_close_hides()
{
    ZOR_help help;
    help.show();
    QTest::mouseClick(help.findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    // "Close" may only hide the window. It lives on the stack here, so a window that deleted
    // itself would be destroyed twice.
    QVERIFY(help.isHidden());
}

// A document that begins with a table still has an empty block in front of it, so one step to the
// next block lands in the first cell. Gives null if there is no table at that place.
QTextTable *TestHelpAbout::about_table(ZOR_about &about)
{
    QTextCursor cursor(about.document());
    cursor.movePosition(QTextCursor::NextBlock);
    return cursor.currentTable();
}

void TestHelpAbout::about_form_and_text()
{
    ZOR_about about;
    QCOMPARE(about.objectName(), QStringLiteral("ZOR_about"));
    QCOMPARE(about.size(), QSize(565, 394));
    QVERIFY(about.isReadOnly());
    about.set_about_text();
    QCOMPARE(about.windowTitle(), QStringLiteral("About ZOR_Obj_List"));
    auto *close = about.findChild<QPushButton *>(QStringLiteral("Close"));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Centred 2 pixels above the bottom edge, large enough for its text.
    QCOMPARE(close->pos(), QPoint((565 - close->width()) / 2, 394 - close->height() - 2));
    QVERIFY(close->width() >= close->sizeHint().width() && close->height() >= close->sizeHint().height());
    QVERIFY(about.viewport()->geometry().bottom() < close->y());
    QVERIFY(!about.horizontalScrollBar()->isVisible());

    const QString text = about.toPlainText();
    QVERIFY(text.contains(QStringLiteral("ZOR_Obj_List")));
    QVERIFY(text.contains(QStringLiteral("The application is designed for observations on the ZOR telescope.")));
    QVERIFY(text.contains(QStringLiteral("objects lists in the well-established xxx.lst file format")));
    QVERIFY(text.contains(QStringLiteral("Author: the ZOR software group")));
    // Built from program_version(), so a new version number needs no change here. The line break
    // shows that the version stands below the name.
    QVERIFY(text.contains(QStringLiteral("ZOR_Obj_List\nversion ") + program_version()));
    QVERIFY(text.contains(QStringLiteral("d3-celestial package, version 0.7.35, BSD-3-Clause")));
    QTextTable *table = about_table(about);
    QVERIFY(table);
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 2);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_None);
    QCOMPARE(format.background().color(), QColor(QStringLiteral("lightyellow")));
    QCOMPARE(about.document()->documentMargin(), 20.0);
    // The icon beside the program is the image in the first cell.
    const QTextCursor icon_cell = table->cellAt(0, 0).firstCursorPosition();
    QTextCursor image_cursor(icon_cell);
    // charFormat() describes the character before the cursor, so the cursor has to step over the
    // image to get its format.
    image_cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QVERIFY(image_cursor.charFormat().isImageFormat());
    // Only the path held in the format is compared; the test does not need the picture itself to
    // be there.
    QCOMPARE(image_cursor.charFormat().toImageFormat().name(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/ZOR_Obj_List_icon.png"));
}

// The width of the box is worked out when set_about_text() runs, as the window's width less 50:
// 565 - 50 = 515 and 800 - 50 = 750. A resize alone leaves the old 515, so the text has to be set
// again to fit a new width.
void TestHelpAbout::about_box_width_follows_window_at_build()
{
    ZOR_about about;
    about.set_about_text();
    QCOMPARE(about_table(about)->format().width(), QTextLength(QTextLength::FixedLength, 515));
    about.resize(800, 394);
    QCOMPARE(about_table(about)->format().width(), QTextLength(QTextLength::FixedLength, 515));
    about.set_about_text();
    QCOMPARE(about_table(about)->format().width(), QTextLength(QTextLength::FixedLength, 750));
}

void TestHelpAbout::about_keeps_one_document()
{
    ZOR_about about;
    about.set_about_text();
    about.set_about_text();
    about.set_about_text();
    // No event loop runs here, so a document given to deleteLater() would still be counted. This
    // carries out such pending deletions first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looks at direct children only, which is where a replaced document that was never deleted
    // would pile up.
    const QList<QTextDocument *> documents = about.findChildren<QTextDocument *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(documents.size(), 1);
    QCOMPARE(documents.first(), about.document());
}

void TestHelpAbout::escape_closes_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("manual") << false;
    QTest::newRow("about") << true;
}

void TestHelpAbout::escape_closes()
{
    QFETCH(bool, about);
    ZOR_help help;
    ZOR_about about_window;
    // Both windows are built but only the chosen one is shown. The cast gives the two branches a
    // common type.
    QWidget *window = about ? static_cast<QWidget *>(&about_window) : &help;
    window->show();
    window->activateWindow();
    // A shortcut of a window acts only while that window is active, so the key must not be sent
    // earlier.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestHelpAbout)
#include "test_help_about.moc"
