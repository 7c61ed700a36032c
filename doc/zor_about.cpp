/*
 * Builds the about text as a new document each time: a table of one row with the program's picture
 * in the left cell and translated HTML in the right. Language, colours and table width are fixed
 * when the document is built, so a change of language or night vision needs a rebuild through
 * set_about_text(). A resize only moves the button and its margin, and the table keeps the width
 * of the last build. The window starts without this text until set_about_text() is first called.
 */
#include "doc/zor_about.h"
#include "ui_zor_about.h"

#include "base/version.h"
#include "gui/bottom_button.h"
#include "gui/night_vision.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

ZOR_about::ZOR_about(QWidget *parent) : QTextEdit(parent), ui(new Ui::ZOR_about)
{
    ui->setupUi(this);
    setReadOnly(true);
    // The box is as wide as the window: a horizontal scroll bar would only
    // show the document's right margin, and cover the Close button.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hide_on_escape(this);
}

ZOR_about::~ZOR_about()
{
    // Only the Ui structure is freed by hand. The widgets it points to and the document are
    // children of this window and go with it.
    delete ui;
}

void ZOR_about::set_about_text()
{
    ui->retranslateUi(this);
    // There is no document before the first call.
    if (doc) {
        // Deleted by the event loop, after the new document has taken its place.
        doc->deleteLater();
        doc = nullptr;
    }
    const QString app_dir = QCoreApplication::applicationDirPath();
    const QString app_name = QCoreApplication::applicationName();
    const QString heading = QStringLiteral("ZOR_Obj_List");
    const QString author = tr("Author") + QStringLiteral(": <i>") + tr("the ZOR software group")
                           + QStringLiteral("</i>");

    // The window is the parent, so the last document is freed with it even if no further rebuild
    // comes.
    doc = new QTextDocument(this);
    doc->setDocumentMargin(20);
    QTextCursor cursor(doc);
    QTextTableFormat box;
    box.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    box.setBackground(QBrush(night_vision ? QColor(40, 6, 0) : QColor(QStringLiteral("lightyellow"))));
    // The table gets the window's width less both document margins and 10 pixels more: a window
    // 600 wide gives 600 - 40 - 10 = 550.
    box.setWidth(QTextLength(QTextLength::FixedLength, rect().width() - 2 * doc->documentMargin() - 10));
    QTextTable *table = cursor.insertTable(1, 2, box);
    const QString icon = app_dir + QLatin1Char('/') + app_name + QStringLiteral("_icon.png");
    if (night_vision) {
        // The recoloured picture exists only in memory, so it needs a name of its own. The
        // document finds it because addResource() and insertImage() use the same one; if they
        // differed, no picture would show.
        const QUrl night_icon(QStringLiteral("zor-night-vision:icon"));
        doc->addResource(QTextDocument::ImageResource, night_icon, night_vision_image(QImage(icon)));
        table->cellAt(0, 0).firstCursorPosition().insertImage(night_icon.toString());
    } else {
        table->cellAt(0, 0).firstCursorPosition().insertImage(icon);
    }
    // Each tr() piece is looked up by its exact English text, so editing one loses its translation
    // until the translation files follow. The list opens in the piece with its first item and
    // closes in the one with its last, so translations must keep their tags.
    table->cellAt(0, 1).firstCursorPosition().insertHtml(
        QStringLiteral("<html><body><p><font size=+2><b>") + heading + QStringLiteral("</b></font></p><p>")
        + tr("version %1").arg(program_version()) + QStringLiteral("</p>")
        + tr("The application is designed for observations on the ZOR telescope.<br>")
        + tr("Its main differences from all previously developed ones are: ")
        + tr("<ul><li>It is developed on the basis of the widespread version of Qt5, which allows you to "
             "create (generate) versions of it for different versions of Windows and Linux.</li>")
        + tr("<li>Does not use any special software interfaces to communicate with the ZOR automated control "
             "system, and it works over HTTP through the websites of servers on ZOR, which have CGI-supporting "
             "programs. I.e. does not require any special preparation of computer.</li>")
        + tr("<li>Implements the minimum necessary functions for observations on the telescope.</li>")
        + tr("<li>Replicates the usual methods of convenient work with objects lists  in the well-established "
             "xxx.lst file format (as in previous programs).</li>")
        + tr("<li>At the same time, it implements the principle of graphical representation of objects in the "
             "sky (as in the program <b><i>zor_list</i></b>).</li>")
        + tr("<li>Allows you to save space on the screen by scaling or completely hiding unused windows.</li>")
        + tr("<li>Uses Qt-internationalization (via Qt-Linguist) to switch the application interface to the "
             "national language. At the moment, the Russian language is implemented for Russified OS.</li>")
        + tr("<li>It has the detailed internal description of the application called from the menu in the "
             "form of a separate window. Also in English and the national (now Russian) language.</li></ul>")
        + tr("<p>The sky catalogue is converted from the d3-celestial package, version 0.7.35, "
             "BSD-3-Clause licence.</p>")
        + QStringLiteral("<p align=right>") + author + QStringLiteral("</p></body></html>"));
    // The document is shown only once it is filled. The editor does not delete the one it
    // replaces, which is why the old one was scheduled for deletion above.
    setDocument(doc);
}

void ZOR_about::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // The rebuild reads night_vision for the box and the picture, so it has to come after this
    // check, which is handed the flag.
    if (night_vision_toggled(event, this, night_vision))
        set_about_text();
}

void ZOR_about::resizeEvent(QResizeEvent *event)
{
    // The scroll area also hands its viewport's resizes to this handler: the
    // buttons belong to the window, so they follow the window's own size.
    place_at_bottom_centre(ui->Close, size());
    // New margins can resize the viewport and so bring another call here. The margin depends on
    // the button and not on the viewport, so the second pass sets the same value and it settles.
    setViewportMargins(0, 0, 0, bottom_button_room(ui->Close));
    QTextEdit::resizeEvent(event);
}

// setupUi() connects this slot by its name, so renaming it would cut the button off without a
// compile error.
void ZOR_about::on_Close_clicked()
{
    hide();
}
