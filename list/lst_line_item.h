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

class LstLineItem final : public QListWidgetItem
{
public:
    // The item for a line of text, not yet in any list widget.
    static QListWidgetItem *create(QStringView text);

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
