/*
 * Paints plain text in a fixed number of lines and ends the last with an ellipsis when the text
 * does not fit. shown_lines() does the wrapping for both paintEvent() and shows_whole(), with the
 * same width, so the answer matches what is on the screen. QLabel serves to hold the text, while
 * its own drawing is bypassed.
 */
#include "gui/elided_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QTextLayout>

ZOR_elided_label::ZOR_elided_label(int lines, QWidget *parent) : QLabel(parent), lines(lines)
{
    setTextFormat(Qt::PlainText);
    // The layout may make the label narrower than its text, while its height stays at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ZOR_elided_label::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Whole pixels, rounded up: the layout of the text measures in fractions.
    const int text_width = qCeil(QFontMetricsF(font()).horizontalAdvance(text().left(1000))) + 1;
    return QSize(text_width + margins.left() + margins.right(), minimumSizeHint().height());
}

QSize ZOR_elided_label::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // The height depends on the number of lines and not on the text, so a new text does not shift
    // the widgets around it.
    return QSize(0, lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

QStringList ZOR_elided_label::shown_lines(int width, bool *whole) const
{
    // No line holds more than this many characters: a text of megabytes
    // costs no more to show than its beginning.
    constexpr int most_per_line = 1000;
    const QString all = text();
    const QString head = all.left(lines * most_per_line);
    QTextLayout layout(head, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    int last_start = 0;
    layout.beginLayout();
    while (shown.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what breaks the line, so its start and length can be read only
        // afterwards.
        line.setLineWidth(width);
        last_start = line.textStart();
        shown << head.mid(last_start, line.textLength());
    }
    layout.endLayout();
    *whole = shown.isEmpty() || last_start + shown.last().size() >= all.size();
    // The cut starts from the rest of the text and not from the wrapped line. If the last line
    // starts at 20 and holds 15 of 50 characters, 35 < 50, and everything from 20 on is elided to
    // the width.
    if (!*whole)
        shown.last() = fontMetrics().elidedText(head.mid(last_start), Qt::ElideRight, width);
    return shown;
}

bool ZOR_elided_label::shows_whole() const
{
    bool whole = true;
    shown_lines(contentsRect().width(), &whole);
    return whole;
}

void ZOR_elided_label::paintEvent(QPaintEvent *event)
{
    // The base call is QFrame's and not QLabel's, which would draw the full text under these
    // lines.
    QFrame::paintEvent(event);
    const QRect room = contentsRect();
    bool whole = true;
    const QStringList shown = shown_lines(room.width(), &whole);
    // The full text is offered as a tool tip only while some of it is cut off.
    setToolTip(whole ? QString() : text());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int spacing = fontMetrics().lineSpacing();
    // A single line is centred: in a room 30 high with a spacing of 16 it starts 7 pixels down.
    // Several lines start at the top.
    const int top = room.top() + (lines == 1 ? (room.height() - spacing) / 2 : 0);
    for (int i = 0; i < shown.size(); ++i)
        painter.drawText(QRect(room.left(), top + i * spacing, room.width(), spacing),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.at(i));
}
