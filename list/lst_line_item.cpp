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

QVariant LstLineItem::data(int role) const
{
    if (text_from_line && is_text_role(role))
        return line->shown(shown_line_chars);
    if (text_from_line && role == full_line_role && line->size() > shown_line_chars)
        return line->text();
    return QListWidgetItem::data(role);
}

void LstLineItem::setData(int role, const QVariant &value)
{
    if (is_text_role(role))
        text_from_line = false;
    QListWidgetItem::setData(role, value);
}

void LstLineItem::operator delete(void *item)
{
    block_arena::release(item);
}
