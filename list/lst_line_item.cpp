#include "list/lst_line_item.h"

#include "astro/block_arena.h"

#include <limits>
#include <new>

namespace {

bool is_latin1(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

bool is_text_role(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

QListWidgetItem *LstLineItem::create(QStringView text)
{
    const std::size_t bytes = sizeof(LstLineItem) + std::size_t(text.size());
    if (text.size() > std::numeric_limits<quint16>::max() || bytes > block_arena::largest_allocation
        || !is_latin1(text))
        return new QListWidgetItem(text.toString());
    auto *item = new (block_arena::allocate(bytes)) LstLineItem;
    char *out = item->characters();
    for (const QChar c : text)
        *out++ = char(c.unicode());
    item->length = quint16(text.size());
    item->text_inline = true;
    return item;
}

QVariant LstLineItem::data(int role) const
{
    if (text_inline && is_text_role(role))
        return QString::fromLatin1(characters(), length);
    return QListWidgetItem::data(role);
}

void LstLineItem::setData(int role, const QVariant &value)
{
    if (is_text_role(role))
        text_inline = false;
    QListWidgetItem::setData(role, value);
}

void LstLineItem::operator delete(void *item)
{
    block_arena::release(item);
}
