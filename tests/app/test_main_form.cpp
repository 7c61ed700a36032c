/*
 * Checks the form that Ui::ZOR_Obj_List builds on a plain QMainWindow, apart from the program's
 * own window class: object names, classes, parents, sizes, fonts, layouts, texts, menus and
 * starting states. Each test, and each row of a table-driven test, gets a form that init() has
 * just built and that cleanup() deletes, so one test's changes cannot reach the next. The tables
 * name objects by object name and the test bodies look them up under the window. The last two
 * tests call retranslateUi() on the finished form to see where it looks texts up and which ones it
 * rewrites.
 */
#include "ui_zor_obj_list.h"

#include "widget_lookup.h"

#include <QtTest>

namespace {

// Equals 2^24 - 1, Qt's QWIDGETSIZE_MAX, which maximumSize() reports in a direction that has no
// limit set.
const int no_limit = 16777215;

// Gives the wrapping that the form's rich tool tips carry, so the tables can list the bare
// sentence. The result is compared character by character, and the text goes in unescaped, so a
// caller has to write entities such as &quot; itself.
QString html(const QString &text)
{
    return QStringLiteral("<html><head/><body><p>") + text + QStringLiteral("</p></body></html>");
}

// Marks every text looked up under the main window's context.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no file reports itself empty. This one makes its texts up in
    // translate(), so it has to say that it has some.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no entry, and the lookup then falls back to
    // the source text. So "Quit" asked for under ZOR_Obj_List becomes "T:Quit", while the same
    // word under another context stays "Quit".
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "ZOR_Obj_List") != 0)
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(source);
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared. A slot named like another with
// _data added is not a test itself: it fills the table for that test, and the test then runs once
// per row, with init() and cleanup() around each row.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void objects_data();
    void objects();
    void geometry_data();
    void geometry();
    void maximum_size_data();
    void maximum_size();
    void fonts_data();
    void fonts();
    void form_rows_data();
    void form_rows();
    void layouts();
    void initial_states();
    void texts_data();
    void texts();
    void menus();
    void actions_are_plain();
    void retranslate_uses_window_context();
    void retranslate_keeps_contents_and_resets_level();

private:
    // Searches the window of the current row, so the pointer it returns is good until the next
    // cleanup().
    template<typename T> T *child(const QString &name) const { return child_named<T>(window, name); }

    // Both pointers are set by init() and left dangling by cleanup(). A _data function runs before
    // init() of its first row, so it must not use either of them; that is why the tables spell out
    // names instead of asking the window.
    QMainWindow *window = nullptr;
    Ui::ZOR_Obj_List *ui = nullptr;
};

// Runs before each row, not once per test function. The window is not shown, so sizes and
// positions are still those that setupUi() left.
void TestMainForm::init()
{
    window = new QMainWindow;
    ui = new Ui::ZOR_Obj_List;
    ui->setupUi(window);
}

// The widgets, layouts and actions have the window as their ancestor, which objects() checks for
// those it lists, and Qt deletes them together with it. They need no delete of their own.
void TestMainForm::cleanup()
{
    delete ui;
    delete window;
}

// Each row gives an object's name, its exact class and the object name of its parent, which
// together pin down the tree. An object added to the form or moved within it needs its row added
// or changed here.
void TestMainForm::objects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("class_name");
    QTest::addColumn<QString>("parent");
    const QString window_name = QStringLiteral("ZOR_Obj_List");
    const QString form = QStringLiteral("formLayoutWidget");
    // The C strings are stored as QString when streamed into a row, which matches the QString
    // columns. The name also serves as the row's tag in the test log.
    for (const char *action : {"actionQuit", "actionClear_list", "actionRead_and_Add_list",
                               "actionZOR_List", "actionZOR_Sky", "actionSave_list",
                               "actionInsert_Object", "actionAdd_Object", "actionRemove_Object",
                               "actionInsert_Comment", "actionNatLang", "actionAbout", "actionHelp",
                               "actionAbout_Qt", "actionViewZOR", "actionAZGrid"})
        QTest::newRow(action) << action << "QAction" << window_name;
    QTest::newRow("centralwidget") << "centralwidget" << "QWidget" << window_name;
    QTest::newRow("groupBox_3") << "groupBox_3" << "QGroupBox" << "centralwidget";
    QTest::newRow("formLayoutWidget") << "formLayoutWidget" << "QWidget" << "groupBox_3";
    QTest::newRow("formLayout_10") << "formLayout_10" << "QFormLayout" << form;
    // A layout placed inside another layout has that layout as its QObject parent, so these rows
    // name formLayout_10 and not the widget it lies on.
    QTest::newRow("horizontalLayout_5") << "horizontalLayout_5" << "QHBoxLayout" << "formLayout_10";
    QTest::newRow("horizontalLayout_3") << "horizontalLayout_3" << "QHBoxLayout" << "formLayout_10";
    QTest::newRow("horizontalLayout_16") << "horizontalLayout_16" << "QHBoxLayout" << "formLayout_10";
    QTest::newRow("horizontalLayout") << "horizontalLayout" << "QHBoxLayout" << "formLayout_10";
    QTest::newRow("horizontalLayout_15") << "horizontalLayout_15" << "QHBoxLayout" << "formLayout_10";
    // Widgets are not children of the layout that arranges them but of the widget the layout is
    // set on. So zor_epoch_edt, which layouts() finds inside horizontalLayout_5, still has
    // formLayoutWidget as its parent, and one parent serves this whole list.
    const QList<QPair<const char *, const char *>> form_widgets = {
        {"zor_obj_lab", "QLabel"}, {"zor_obj_edt", "QLineEdit"},
        {"zor_ra_lab", "QLabel"}, {"zor_ra_edt", "QLineEdit"},
        {"zor_decl_lab", "QLabel"}, {"zor_decl_edt", "QLineEdit"},
        {"zor_epoch_lab", "QLabel"}, {"zor_epoch_edt", "QLineEdit"},
        {"zor_clear_btn", "QPushButton"}, {"zor_get_offset_btn", "QPushButton"},
        {"zor_offset_lab", "QLabel"}, {"zor_offa_lab", "QLabel"}, {"zor_offa_edt", "QLineEdit"},
        {"zor_offz_lab", "QLabel"}, {"zor_offz_edt", "QLineEdit"},
        {"zor_get_btn", "QPushButton"}, {"zor_stop_btn", "QPushButton"},
        {"zor_passwd_set_btn", "QPushButton"}, {"zor_passwd_lab", "QLabel"},
        {"zor_passwd_edt", "QLineEdit"}, {"zor_show_pass_btn", "QPushButton"},
        {"zor_send_btn", "QPushButton"}, {"zor_slew_btn", "QPushButton"}};
    for (const auto &widget : form_widgets)
        QTest::newRow(widget.first) << widget.first << widget.second << form;
    QTest::newRow("groupBox_2") << "groupBox_2" << "QGroupBox" << "centralwidget";
    QTest::newRow("horizontalLayoutWidget_2") << "horizontalLayoutWidget_2" << "QWidget" << "groupBox_2";
    QTest::newRow("horizontalLayout_6") << "horizontalLayout_6" << "QHBoxLayout" << "horizontalLayoutWidget_2";
    QTest::newRow("zor_state_lab") << "zor_state_lab" << "QLabel" << "horizontalLayoutWidget_2";
    QTest::newRow("zor_level_lab") << "zor_level_lab" << "QLabel" << "horizontalLayoutWidget_2";
    QTest::newRow("groupBox") << "groupBox" << "QGroupBox" << "centralwidget";
    QTest::newRow("zor_host_edt") << "zor_host_edt" << "QLineEdit" << "groupBox";
    QTest::newRow("zor_host_btn") << "zor_host_btn" << "QPushButton" << "groupBox";
    QTest::newRow("zor_host_cb") << "zor_host_cb" << "QComboBox" << "groupBox";
    QTest::newRow("menubar") << "menubar" << "QMenuBar" << window_name;
    for (const char *menu : {"menuFile", "menuWindows", "menuObjList", "menuHelp"})
        QTest::newRow(menu) << menu << "QMenu" << "menubar";
    QTest::newRow("statusbar") << "statusbar" << "QStatusBar" << window_name;
}

// The count is compared first, because a failed QCOMPARE leaves the function and so keeps first()
// away from an empty list. Comparing the class name from the meta-object is stricter than a cast:
// an object of a derived class would fail.
void TestMainForm::objects()
{
    QFETCH(QString, name);
    QFETCH(QString, class_name);
    QFETCH(QString, parent);
    // Looking for plain QObject finds a name at any depth and on any type, so a widget and a
    // layout sharing one name give two hits and fail.
    const QList<QObject *> found = window->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), class_name);
    QVERIFY(found.first()->parent());
    QCOMPARE(found.first()->parent()->objectName(), parent);
}

// Rectangles are relative to the parent widget. For instance zor_host_edt at (20, 20) in groupBox
// at (30, 410) lies at (50, 430) in centralwidget.
void TestMainForm::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("groupBox_3") << "groupBox_3" << QRect(5, 50, 301, 361);
    QTest::newRow("formLayoutWidget") << "formLayoutWidget" << QRect(10, 30, 281, 328);
    QTest::newRow("groupBox_2") << "groupBox_2" << QRect(20, 0, 271, 51);
    QTest::newRow("horizontalLayoutWidget_2") << "horizontalLayoutWidget_2" << QRect(20, 20, 231, 21);
    QTest::newRow("groupBox") << "groupBox" << QRect(30, 410, 241, 81);
    QTest::newRow("zor_host_edt") << "zor_host_edt" << QRect(20, 20, 201, 31);
    QTest::newRow("zor_host_btn") << "zor_host_btn" << QRect(140, 50, 81, 31);
    QTest::newRow("zor_host_cb") << "zor_host_cb" << QRect(20, 50, 121, 31);
    QTest::newRow("menubar") << "menubar" << QRect(0, 0, 310, 30);
}

// The window's own size is compared again in each row, since the rectangles belong to a window of
// 310 by 544.
void TestMainForm::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QCOMPARE(window->size(), QSize(310, 544));
    QCOMPARE(child<QWidget>(name)->geometry(), rect);
}

// Most rows limit the width alone. The two buttons listed with no limit either way are there to
// keep them free to grow, and zor_show_pass_btn is the one limited in both directions.
void TestMainForm::maximum_size_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("zor_ra_edt") << "zor_ra_edt" << QSize(130, no_limit);
    QTest::newRow("zor_decl_edt") << "zor_decl_edt" << QSize(130, no_limit);
    QTest::newRow("zor_epoch_edt") << "zor_epoch_edt" << QSize(80, no_limit);
    QTest::newRow("zor_clear_btn") << "zor_clear_btn" << QSize(60, no_limit);
    QTest::newRow("zor_get_offset_btn") << "zor_get_offset_btn" << QSize(40, no_limit);
    QTest::newRow("zor_offa_edt") << "zor_offa_edt" << QSize(60, no_limit);
    QTest::newRow("zor_offz_edt") << "zor_offz_edt" << QSize(60, no_limit);
    QTest::newRow("zor_stop_btn") << "zor_stop_btn" << QSize(no_limit, no_limit);
    QTest::newRow("zor_passwd_set_btn") << "zor_passwd_set_btn" << QSize(40, no_limit);
    QTest::newRow("zor_passwd_lab") << "zor_passwd_lab" << QSize(50, no_limit);
    QTest::newRow("zor_show_pass_btn") << "zor_show_pass_btn" << QSize(35, 35);
    QTest::newRow("zor_slew_btn") << "zor_slew_btn" << QSize(no_limit, no_limit);
    QTest::newRow("zor_state_lab") << "zor_state_lab" << QSize(90, no_limit);
}

void TestMainForm::maximum_size()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QCOMPARE(child<QWidget>(name)->maximumSize(), size);
}

// Lists the font each widget ends up with, whether it is set on the widget or inherited from an
// ancestor. Size and weight are therefore listed even where the widget has no font of its own.
void TestMainForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");   // empty: the default family
    QTest::addColumn<int>("point_size");
    // Weights are on the scale of Qt 5, where 50 is QFont::Normal and 75 is QFont::Bold.
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("kerning");
    const QString sans = QStringLiteral("Sans Serif");
    const QString mono = QStringLiteral("Monospace");
    QTest::newRow("main window") << "ZOR_Obj_List" << "" << 10 << 50 << false << true;
    for (const char *box : {"groupBox_3", "groupBox_2", "groupBox"})
        QTest::newRow(box) << box << "" << 10 << 75 << true << true;
    // These widgets sit inside group boxes whose font is bold and italic, and a child inherits
    // what it does not set. Weight 50 and no italics therefore show that each has a font of its
    // own; without it the row would read 75 and true, as for zor_state_lab below.
    for (const char *base : {"zor_obj_lab", "zor_ra_lab", "zor_decl_lab", "zor_epoch_lab",
                             "zor_clear_btn", "zor_offset_lab", "zor_offa_lab", "zor_offz_lab",
                             "zor_show_pass_btn", "zor_level_lab", "zor_host_btn"})
        QTest::newRow(base) << base << "" << 10 << 50 << false << true;
    QTest::newRow("zor_obj_edt") << "zor_obj_edt" << sans << 10 << 50 << false << true;
    for (const char *coordinate : {"zor_ra_edt", "zor_decl_edt", "zor_epoch_edt", "zor_offa_edt",
                                   "zor_offz_edt"})
        QTest::newRow(coordinate) << coordinate << mono << 12 << 75 << false << true;
    for (const char *button : {"zor_get_offset_btn", "zor_stop_btn", "zor_passwd_set_btn",
                               "zor_send_btn", "zor_slew_btn"})
        QTest::newRow(button) << button << "" << 9 << 75 << false << true;
    QTest::newRow("zor_get_btn") << "zor_get_btn" << sans << 9 << 75 << false << true;
    QTest::newRow("zor_passwd_lab") << "zor_passwd_lab" << "" << 9 << 50 << false << true;
    QTest::newRow("zor_host_edt") << "zor_host_edt" << sans << 12 << 50 << false << true;
    // Widgets without a font of their own take their group box's.
    QTest::newRow("zor_state_lab") << "zor_state_lab" << "" << 10 << 75 << true << true;
    QTest::newRow("zor_passwd_edt") << "zor_passwd_edt" << "" << 10 << 75 << true << true;
    QTest::newRow("zor_host_cb") << "zor_host_cb" << "" << 10 << 75 << true << true;
}

void TestMainForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, point_size);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, kerning);
    // A search for children does not find the window itself, so the row that bears the window's
    // name is answered with the window directly.
    const QWidget *widget = name == window->objectName() ? window : child<QWidget>(name);
    const QFont font = widget->font();
    // An empty family in the table stands for the application's default, which depends on the
    // machine and so is asked for here instead of being written down.
    QCOMPARE(font.family(), family.isEmpty() ? QApplication::font().family() : family);
    QCOMPARE(font.pointSize(), point_size);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.kerning(), kerning);
}

// The form has eight rows with a label cell and a field cell each, and the sixteen entries here
// name what fills them. Where a cell holds several widgets, the entry is the box layout around
// them, and layouts() checks its contents.
void TestMainForm::form_rows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("role");
    // The roles are kept as int because the column is declared as int, and QtTest requires the
    // type streamed into a row, and the one fetched, to match the column's type.
    const int label = QFormLayout::LabelRole;
    const int field = QFormLayout::FieldRole;
    QTest::newRow("zor_obj_lab") << "zor_obj_lab" << 0 << label;
    QTest::newRow("zor_obj_edt") << "zor_obj_edt" << 0 << field;
    QTest::newRow("zor_ra_lab") << "zor_ra_lab" << 1 << label;
    QTest::newRow("zor_ra_edt") << "zor_ra_edt" << 1 << field;
    QTest::newRow("zor_decl_lab") << "zor_decl_lab" << 2 << label;
    QTest::newRow("zor_decl_edt") << "zor_decl_edt" << 2 << field;
    QTest::newRow("zor_epoch_lab") << "zor_epoch_lab" << 3 << label;
    QTest::newRow("horizontalLayout_5") << "horizontalLayout_5" << 3 << field;
    QTest::newRow("horizontalLayout_3") << "horizontalLayout_3" << 4 << label;
    QTest::newRow("horizontalLayout_16") << "horizontalLayout_16" << 4 << field;
    QTest::newRow("zor_get_btn") << "zor_get_btn" << 5 << label;
    QTest::newRow("zor_send_btn") << "zor_send_btn" << 5 << field;
    QTest::newRow("zor_stop_btn") << "zor_stop_btn" << 6 << label;
    QTest::newRow("zor_slew_btn") << "zor_slew_btn" << 6 << field;
    QTest::newRow("horizontalLayout") << "horizontalLayout" << 7 << label;
    QTest::newRow("horizontalLayout_15") << "horizontalLayout_15" << 7 << field;
}

// One table covers both layouts and widgets, but QFormLayout has a separate query for each. The
// name is tried as a layout first, and when findChild() returns null it is looked up as a widget.
void TestMainForm::form_rows()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, role);
    QCOMPARE(ui->formLayout_10->rowCount(), 8);
    // Neither start value occurs in the table. An item that is not in the form layout leaves the
    // row at -1 and fails the comparison below.
    QFormLayout::ItemRole found_role = QFormLayout::SpanningRole;
    int found_row = -1;
    if (QLayout *layout = window->findChild<QLayout *>(name))
        ui->formLayout_10->getLayoutPosition(layout, &found_row, &found_role);
    else
        ui->formLayout_10->getWidgetPosition(child<QWidget>(name), &found_row, &found_role);
    QCOMPARE(found_row, row);
    QCOMPARE(int(found_role), role);
}

// Checks the spacing and margins of the layouts, the order of the widgets in the box layouts, and
// that the window uses the parts the form made as its central widget, menu bar and status bar.
void TestMainForm::layouts()
{
    QCOMPARE(ui->formLayout_10->fieldGrowthPolicy(), QFormLayout::ExpandingFieldsGrow);
    QCOMPARE(ui->formLayout_10->verticalSpacing(), 8);
    QCOMPARE(ui->formLayout_10->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(ui->horizontalLayout_6->spacing(), 10);
    QCOMPARE(ui->horizontalLayout_6->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(ui->formLayoutWidget->layout(), ui->formLayout_10);
    QCOMPARE(ui->horizontalLayoutWidget_2->layout(), ui->horizontalLayout_6);

    // The widgets stand in the order they appear from left to right in a left-to-right language.
    // The list goes together with spacings below by position, so an entry added here needs its
    // spacing added at the same place there.
    const QList<QPair<QBoxLayout *, QList<QWidget *>>> boxes = {
        {ui->horizontalLayout_5, {ui->zor_epoch_edt, ui->zor_clear_btn}},
        {ui->horizontalLayout_3, {ui->zor_get_offset_btn, ui->zor_offset_lab}},
        {ui->horizontalLayout_16, {ui->zor_offa_lab, ui->zor_offa_edt, ui->zor_offz_lab, ui->zor_offz_edt}},
        {ui->horizontalLayout, {ui->zor_passwd_set_btn, ui->zor_passwd_lab}},
        {ui->horizontalLayout_15, {ui->zor_passwd_edt, ui->zor_show_pass_btn}},
        {ui->horizontalLayout_6, {ui->zor_state_lab, ui->zor_level_lab}}};
    // Read by index: entry 2 is 0, so horizontalLayout_16 puts no space between its four widgets,
    // and entry 5 is 10 for horizontalLayout_6.
    const QList<int> spacings = {6, 1, 0, 1, 2, 10};
    for (int b = 0; b < boxes.size(); ++b) {
        QBoxLayout *box = boxes.at(b).first;
        QCOMPARE(box->spacing(), spacings.at(b));
        // Equal counts keep the inner loop, which runs to the layout's count, inside the expected
        // list. A spacer or nested layout among the items would fail there, since its widget() is
        // null.
        QCOMPARE(box->count(), boxes.at(b).second.size());
        for (int i = 0; i < box->count(); ++i)
            QCOMPARE(box->itemAt(i)->widget(), boxes.at(b).second.at(i));
    }
    // QMainWindow creates an empty menu bar or status bar when asked for one it lacks, so a
    // non-null result would prove nothing. Comparing with the form's own pointers does.
    QCOMPARE(window->centralWidget(), ui->centralwidget);
    QCOMPARE(window->menuBar(), ui->menubar);
    QCOMPARE(window->statusBar(), ui->statusbar);
}

// These are the states before the program's window class has acted on the form. The host box, for
// one, is still empty here, while the program's window fills it from the settings.
void TestMainForm::initial_states()
{
    for (QPushButton *button : {ui->zor_send_btn, ui->zor_stop_btn, ui->zor_slew_btn, ui->zor_host_btn})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    // The elements of a braced list in a range-based for must share one type, and these are
    // QPushButton and QLineEdit pointers, hence the casts to their common base.
    for (QWidget *widget : {static_cast<QWidget *>(ui->zor_get_btn), static_cast<QWidget *>(ui->zor_clear_btn),
                            static_cast<QWidget *>(ui->zor_passwd_set_btn), static_cast<QWidget *>(ui->zor_host_edt)})
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(!ui->zor_stop_btn->autoFillBackground());
    QVERIFY(!ui->zor_slew_btn->autoFillBackground());
    QVERIFY(ui->zor_host_btn->autoFillBackground());
    QVERIFY(ui->zor_state_lab->autoFillBackground());
    QCOMPARE(ui->zor_state_lab->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(ui->zor_offa_lab->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(ui->zor_offz_lab->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(ui->zor_passwd_edt->echoMode(), QLineEdit::Password);
    QCOMPARE(ui->zor_show_pass_btn->iconSize(), QSize(20, 14));
    QCOMPARE(ui->zor_host_cb->count(), 0);
    // An action that cannot be checked reports itself unchecked too, so the check mark is tested
    // together with isCheckable(). Two of these five start switched on, the view and the grid; the
    // other three start off.
    QVERIFY(ui->actionNatLang->isCheckable());
    QVERIFY(!ui->actionNatLang->isChecked());
    QVERIFY(ui->actionViewZOR->isCheckable());
    QVERIFY(ui->actionViewZOR->isChecked());
    QVERIFY(ui->actionAZGrid->isCheckable());
    QVERIFY(ui->actionAZGrid->isChecked());
    QVERIFY(ui->actionNight_Vision->isCheckable());
    QVERIFY(!ui->actionNight_Vision->isChecked());
    QVERIFY(ui->actionMoon_and_Planets->isCheckable());
    QVERIFY(!ui->actionMoon_and_Planets->isChecked());
    for (QAction *action : {ui->actionZOR_List, ui->actionZOR_Sky, ui->actionQuit})
        QVERIFY(!action->isCheckable());
}

// Each row names an object, one of its Qt properties and the text expected there. Reading through
// properties lets one test body serve actions, labels, line edits, boxes and menus, although their
// getters differ.
void TestMainForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    // The tag joins both names, as in "actionClear_list toolTip", because many objects have one
    // row for the text and another for the tool tip, and a tag with the object name alone would
    // not tell them apart.
    auto row = [](const char *name, const char *property, const QString &value) {
        QTest::addRow("%s %s", name, property) << name << property << value;
    };
    row("ZOR_Obj_List", "windowTitle", "ZOR_Obj_List");
    row("actionQuit", "text", "Quit");
    row("actionClear_list", "text", "Clear list");
    row("actionClear_list", "toolTip", "Clear objects list");
    row("actionRead_and_Add_list", "text", "Read and Add list");
    row("actionRead_and_Add_list", "toolTip", "Select .lst file, Read it and Add objects to list");
    row("actionZOR_List", "text", "Show/Hide ZOR_List");
    row("actionZOR_List", "toolTip", "Set ZOR_List visible or hidden");
    row("actionZOR_Sky", "text", "Show/Hide ZOR_Sky");
    row("actionZOR_Sky", "toolTip", "Set ZOR_Sky visible or hidden");
    row("actionSave_list", "text", "Save list");
    row("actionSave_list", "toolTip", "Save objects list to .lst file");
    row("actionInsert_Object", "text", "Insert Object");
    row("actionInsert_Object", "toolTip", html("Insert new object before current row"));
    row("actionAdd_Object", "text", "Add Object");
    row("actionAdd_Object", "toolTip", html("Append new object to the list end"));
    row("actionRemove_Object", "text", "Remove line");
    row("actionRemove_Object", "toolTip", html("Remove current object or commen from list"));
    row("actionInsert_Comment", "text", "Insert Comment");
    row("actionInsert_Comment", "toolTip", html("Use obj.name as comment string"));
    row("actionNatLang", "text", "native Language");
    row("actionNatLang", "toolTip", "Switch to current system Language");
    row("actionAbout", "text", "About");
    row("actionHelp", "text", "Help");
    row("actionAbout_Qt", "text", "About Qt");
    row("actionViewZOR", "text", "View as ZOR (or AllSky)");
    row("actionViewZOR", "toolTip", "View like ZOR (or Sky)");
    row("actionAZGrid", "text", "A/Z Grid (or HA/Decl)");
    row("actionAZGrid", "toolTip", "A/Z Grid (or HA/Decl)");
    row("groupBox_3", "title", "ZOR Object:");
    row("zor_obj_lab", "text", "Obj.Name");
    row("zor_obj_edt", "text", "");
    row("zor_obj_edt", "toolTip", html("Object name or comment text"));
    row("zor_ra_lab", "text", "R.A.");
    row("zor_ra_edt", "text", "00:00:00.00");
    row("zor_decl_lab", "text", "Decl.");
    row("zor_decl_edt", "text", "+00:00:00.0");
    row("zor_epoch_lab", "text", "Epoch");
    row("zor_epoch_edt", "text", "2000.0");
    row("zor_clear_btn", "text", "Clear");
    row("zor_clear_btn", "toolTip", html("Clear coordinates form"));
    row("zor_get_offset_btn", "text", "Get");
    row("zor_get_offset_btn", "toolTip", html("Obtain current offsets from ZOR"));
    row("zor_offset_lab", "text", "Offsets");
    row("zor_offa_lab", "text", "A:");
    row("zor_offa_edt", "text", "0.0");
    // The entity stays as written, because the toolTip property returns the stored markup and not
    // the text as displayed.
    row("zor_offa_edt", "toolTip", html("= Corr.A*sin(Z)[&quot;]"));
    row("zor_offz_lab", "text", "Z:");
    row("zor_offz_edt", "text", "0.0");
    row("zor_offz_edt", "toolTip", html("= Corr.Z[&quot;]"));
    row("zor_get_btn", "text", "Get from ZOR");
    row("zor_get_btn", "toolTip", html("Obtain object coordinates from ZOR"));
    row("zor_stop_btn", "text", "Stopping ZOR");
    row("zor_stop_btn", "toolTip", html("Stopping ZOR before next pointing"));
    row("zor_passwd_set_btn", "text", "Set");
    row("zor_passwd_set_btn", "toolTip", html("Store password for later usage"));
    row("zor_passwd_lab", "text", "Passwd>");
    row("zor_passwd_edt", "text", "");
    row("zor_passwd_edt", "toolTip", "For level >=2");
    row("zor_show_pass_btn", "text", "");
    row("zor_show_pass_btn", "toolTip", html("View password"));
    row("zor_send_btn", "text", "Send Object to ZOR");
    row("zor_send_btn", "toolTip", html("Sending object coordinates to ZOR"));
    row("zor_slew_btn", "text", "Send and Point ZOR");
    row("zor_slew_btn", "toolTip", html("Starting ZOR pointing to this object"));
    row("groupBox_2", "title", "ZOR state:");
    row("zor_state_lab", "text", "Unknown");
    // The blank at the end belongs to the text and is compared with it.
    row("zor_level_lab", "text", "Passwd Level = ? ");
    row("groupBox", "title", "ZOR Web-host name:");
    row("zor_host_edt", "text", "");
    row("zor_host_btn", "text", "Change");
    row("zor_host_btn", "toolTip", html("Store Web-host name to interact with it"));
    // Menus and group boxes keep their caption in the title property; they have no text property.
    row("menuFile", "title", "File");
    row("menuWindows", "title", "Windows");
    row("menuObjList", "title", "ObjList");
    row("menuHelp", "title", "Help");
}

// For an unknown property name, property() gives an invalid QVariant, whose toString() is empty.
// In a row that expects an empty text the property name must therefore be spelled with care, since
// a wrong one would still match.
void TestMainForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, value);
    const QObject *object = name == window->objectName() ? window : child<QObject>(name);
    QCOMPARE(object->property(qPrintable(property)).toString(), value);
}

// Compares the full contents of each menu in order, so an entry that is added, dropped or moved
// fails as well as a renamed one.
void TestMainForm::menus()
{
    // Turns a menu into a list of names: "|" for a separator, the menu's own name for an entry
    // that opens a menu, and the action's name otherwise. The action behind a menu is asked for
    // its menu because it has no object name of its own.
    auto entries = [](const QWidget *widget) {
        QStringList names;
        for (const QAction *action : widget->actions())
            names << (action->isSeparator() ? QStringLiteral("|")
                      : action->menu()       ? action->menu()->objectName()
                                             : action->objectName());
        return names;
    };
    QCOMPARE(entries(ui->menubar),
             (QStringList{"menuFile", "menuWindows", "menuObjList", "menuHelp"}));
    QCOMPARE(entries(ui->menuFile),
             (QStringList{"actionRead_and_Add_list", "actionClear_list", "|", "actionSave_list", "|",
                          "actionQuit", "|", "actionRead_recovered_list"}));
    QCOMPARE(entries(ui->menuWindows),
             (QStringList{"actionZOR_List", "actionZOR_Sky", "actionViewZOR", "actionAZGrid",
                          "actionZOR_Visibility", "actionNight_Vision", "actionMoon_and_Planets", "actionZOR_Tonight", "actionZOR_Find",
                          "actionZOR_Night_Log"}));
    QCOMPARE(entries(ui->menuObjList),
             (QStringList{"actionAdd_Object", "actionInsert_Object", "actionInsert_Comment", "|",
                          "actionRemove_Object"}));
    QCOMPARE(entries(ui->menuHelp),
             (QStringList{"actionNatLang", "actionHelp", "actionAbout", "actionAbout_Qt"}));
}

// Goes through all named actions under the window instead of a fixed list, so a new action is held
// to the same rule: no key, icon or status tip, apart from the key of actionZOR_Find.
void TestMainForm::actions_are_plain()
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->objectName().isEmpty())
            continue;   // the menus' own actions
        // Find alone has a key, in every window of the program.
        if (action->objectName() == QLatin1String("actionZOR_Find")) {
            QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
            QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
        } else {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        }
        QVERIFY2(action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY2(action->statusTip().isEmpty(), qPrintable(action->objectName()));
    }
}

// The window here is a plain QMainWindow, which does not retranslate itself when a translator is
// installed, so retranslateUi() is called by hand. The "T:" mark then shows which texts went
// through tr under the window's context.
void TestMainForm::retranslate_uses_window_context()
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    ui->retranslateUi(window);
    // Removed before the first comparison, because a failed QCOMPARE returns at once and would
    // skip anything placed after it. The marked texts stay, as the widgets hold them as plain
    // strings.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(window->windowTitle(), QStringLiteral("T:ZOR_Obj_List"));
    QCOMPARE(ui->actionQuit->text(), QStringLiteral("T:Quit"));
    QCOMPARE(ui->actionViewZOR->text(), QStringLiteral("T:View as ZOR (or AllSky)"));
    QCOMPARE(ui->zor_passwd_edt->toolTip(), QStringLiteral("T:For level >=2"));
    QCOMPARE(ui->zor_offa_edt->toolTip(), QStringLiteral("T:") + html("= Corr.A*sin(Z)[&quot;]"));
    QCOMPARE(ui->zor_level_lab->text(), QStringLiteral("T:Passwd Level = ? "));
    QCOMPARE(ui->menuHelp->title(), QStringLiteral("T:Help"));
    QCOMPARE(ui->groupBox->title(), QStringLiteral("T:ZOR Web-host name:"));
    // Fixed texts are not looked up.
    QCOMPARE(ui->actionViewZOR->toolTip(), QStringLiteral("View like ZOR (or Sky)"));
    QCOMPARE(ui->actionAZGrid->toolTip(), QStringLiteral("A/Z Grid (or HA/Decl)"));
    QCOMPARE(ui->zor_state_lab->text(), QStringLiteral("Unknown"));
    QCOMPARE(ui->zor_show_pass_btn->text(), QString());
}

// Switching the language at run time must not wipe what the observer typed or the state shown. The
// level label is different: it falls back to its question mark, so a known level has to be written
// again after retranslateUi().
void TestMainForm::retranslate_keeps_contents_and_resets_level()
{
    const QList<QLineEdit *> edits = {ui->zor_obj_edt, ui->zor_ra_edt, ui->zor_decl_edt,
                                      ui->zor_epoch_edt, ui->zor_offa_edt, ui->zor_offz_edt,
                                      ui->zor_passwd_edt, ui->zor_host_edt};
    // Each field gets a text with its own name in it, so a text that ended up in the wrong field
    // would show too.
    for (QLineEdit *edit : edits)
        edit->setText(edit->objectName() + QStringLiteral(" typed"));
    ui->zor_state_lab->setText(QStringLiteral("Tracking"));
    ui->zor_level_lab->setText(QStringLiteral("Passwd Level = 4 "));

    ui->retranslateUi(window);

    for (QLineEdit *edit : edits)
        QCOMPARE(edit->text(), edit->objectName() + QStringLiteral(" typed"));
    QCOMPARE(ui->zor_state_lab->text(), QStringLiteral("Tracking"));
    QCOMPARE(ui->zor_level_lab->text(), QStringLiteral("Passwd Level = ? "));
}

// Supplies main() with a QApplication, so this source makes a test program of its own. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"
