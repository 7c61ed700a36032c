/*
 * Rows draw their text on demand from a line kept elsewhere, and a second role supplies the whole
 * text only where the shown one is cut.
 */
#include "list/lst_line_item.h"

#include "base/block_arena.h"
#include "list/line_text.h"
#include "list/lst_format.h"

#include <new>

namespace {

bool is_text_role(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

QString lst_line_text(const QListWidgetItem *item)
{
    const QVariant full = item->data(full_line_role);
    return full.isValid() ? full.toString() : item->text();
}

QListWidgetItem *LstLineItem::create(const ZOR_line_text *line)
{
    return new (block_arena::allocate(sizeof(LstLineItem))) LstLineItem(line);
}

// A text set later is the item's own, and wins over the line.
QVariant LstLineItem::data(int role) const
{
    const QVariant own = QListWidgetItem::data(role);
    if (own.isValid() || !(is_text_role(role) || role == full_line_role))
        return own;
    // Without this, lst_line_text() would return the old long line after a new text was set.
    if (QListWidgetItem::data(Qt::DisplayRole).isValid())
        return QVariant();
    if (is_text_role(role))
        return line->shown(shown_line_chars);
    // 300 characters give an invalid value, so lst_line_text() uses text(); 301 give the whole
    // line.
    return line->size() > shown_line_chars ? QVariant(line->text()) : QVariant();
}

// Deleting through a QListWidgetItem pointer also lands here, as its destructor is virtual, so
// create()'s block returns to the arena.
void LstLineItem::operator delete(void *item)
{
    block_arena::release(item);
}
