/*
 * Shows an HTML manual in one document that lives as long as the window and has its contents
 * replaced at each read. load_help() remembers a path only after a successful read, and
 * changeEvent() reads that same path again when the palette changes. Both go through
 * read_manual(), which touches the document only once the file is open.
 */
#include "doc/zor_help.h"
#include "ui_zor_help.h"

#include "base/diagnostics.h"
#include "gui/bottom_button.h"

#include <QFile>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>

ZOR_help::ZOR_help(QWidget *parent) : QTextBrowser(parent), ui(new Ui::ZOR_help)
{
    ui->setupUi(this);
    doc = new QTextDocument(this);
    setDocument(doc);
    // The manual is decoded as UTF-8 whatever the system's locale. Qt owns the codec, so the
    // destructor leaves it alone.
    codec = QTextCodec::codecForName("UTF-8");
    hide_on_escape(this);
}

ZOR_help::~ZOR_help()
{
    delete ui;
}

void ZOR_help::load_help(const QString &path)
{
    ui->retranslateUi(this);
    if (read_manual(path))
        manual_path = path;
}

bool ZOR_help::read_manual(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        write_out_line(QStringLiteral("Can't find ") + path + QStringLiteral("! Does not exist?"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        write_out_line(QStringLiteral("Can't read ") + path + QStringLiteral("! Unreadable?"));
        return false;
    }
    doc->setHtml(codec->toUnicode(file.readAll()));
    return true;
}

void ZOR_help::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    // Before the first successful load there is no path to read again.
    if (event->type() != QEvent::PaletteChange || manual_path.isEmpty())
        return;
    // Setting the HTML puts the view back at the top, so the reader's place is noted first.
    const int position = verticalScrollBar()->value();
    if (read_manual(manual_path))
        verticalScrollBar()->setValue(position);
}

void ZOR_help::resizeEvent(QResizeEvent *event)
{
    // The scroll area also hands its viewport's resizes to this handler: the
    // buttons belong to the window, so they follow the window's own size.
    const QSize size = this->size();
    place_at_bottom_centre(ui->Close, size);
    // Close must be placed first, as Begin ends where Close starts: with Close at x = 260, a Begin
    // 30 wide goes to 230.
    ui->Begin->move(ui->Close->x() - ui->Begin->width(), size.height() - ui->Begin->height() - 2);
    setViewportMargins(0, 0, 0, std::max(bottom_button_room(ui->Close), ui->Begin->height() + 4));
    QTextBrowser::resizeEvent(event);
}

void ZOR_help::on_Close_clicked()
{
    hide();
}

void ZOR_help::on_Begin_clicked()
{
    // The view stays where it is if the manual has no anchor of this name.
    scrollToAnchor(QStringLiteral("begin"));
}
