#pragma once

#include <QListWidgetItem>

// One line of the object list widget. A catalogue brings lines by the
// hundred thousand: a line written in Latin-1 keeps its characters right
// behind the item in the block arena, one byte each, instead of a QString in
// a QVariant in a vector (three heap blocks and two bytes a character). Any
// other line, and any text set later, uses the item's standard storage. The
// view and every caller of text() see the same text either way.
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

    const char *characters() const { return reinterpret_cast<const char *>(this + 1); }
    char *characters() { return reinterpret_cast<char *>(this + 1); }

    quint16 length = 0;
    bool text_inline = false;
};
