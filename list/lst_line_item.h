#pragma once

#include <QListWidgetItem>

// One line of the object list widget. A catalogue brings lines by the
// hundred thousand: a line written in Latin-1 keeps its characters right
// behind the item in the block arena, one byte each, instead of a QString in
// a QVariant in a vector (three heap blocks and two bytes a character). Any
// other line, and any text set later, uses the item's standard storage. The
// view and every caller of text() see the same text either way, but for a
// line longer than shown_line_chars: the view shows it cut with an ellipsis,
// and the whole line is kept under full_line_role (see lst_line_text()).
constexpr int full_line_role = Qt::UserRole + 1;

// The whole text of a list line, however it is shown.
QString lst_line_text(const QListWidgetItem *item);

// The list's lines as they are now, taken quickly on the window's thread and
// then turned into the file's text on any thread: Latin-1 lines are copied
// byte for byte into one buffer, any other line shares its string.
class ZOR_lines_snapshot
{
public:
    // A snapshot of the list's first `rows` lines, added one after another.
    explicit ZOR_lines_snapshot(int rows);
    void add(const QListWidgetItem *item);
    int count() const { return lines.size(); }
    int rows() const { return wanted; }
    bool complete() const { return lines.size() >= wanted; }
    // The lines, each ended by a line feed.
    QString text() const;

private:
    struct Line
    {
        int start;    // in latin1, or the index in others when length < 0
        int length;
    };
    QByteArray latin1;
    QVector<QString> others;
    QVector<Line> lines;
    int wanted;
};

class LstLineItem final : public QListWidgetItem
{
    friend class ZOR_lines_snapshot;

public:
    // The item for a line of text, not yet in any list widget.
    static QListWidgetItem *create(QStringView text);
    // The same for a line already in a string, which a long line shares
    // instead of copying.
    static QListWidgetItem *create(const QString &text);

    QVariant data(int role) const override;
    void setData(int role, const QVariant &value) override;

    static void operator delete(void *item);

private:
    LstLineItem() = default;

    // The characters lie right behind the item, in the same allocation.
    const char *characters() const { return reinterpret_cast<const char *>(this) + sizeof(LstLineItem); }

    quint16 length = 0;
    bool text_inline = false;
};
