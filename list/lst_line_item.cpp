#include "list/lst_line_item.h"

#include "base/block_arena.h"
#include "list/lst_format.h"

#include <limits>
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

QListWidgetItem *LstLineItem::create(const QString &text)
{
    if (text.size() <= shown_line_chars)
        return create(QStringView(text));
    auto *item = new QListWidgetItem(elided_line(text, shown_line_chars));
    item->setData(full_line_role, text);
    return item;
}

QListWidgetItem *LstLineItem::create(QStringView text)
{
    if (text.size() > shown_line_chars)
        return create(text.toString());
    const std::size_t bytes = sizeof(LstLineItem) + std::size_t(text.size());
    if (text.size() <= std::numeric_limits<quint16>::max() && bytes <= block_arena::largest_allocation) {
        void *memory = block_arena::allocate(bytes);
        char *out = static_cast<char *>(memory) + sizeof(LstLineItem);
        bool latin1 = true;
        for (const QChar c : text) {
            latin1 = latin1 && c.unicode() <= 0xff;
            *out++ = char(c.unicode());
        }
        if (latin1) {
            auto *item = new (memory) LstLineItem;
            item->length = quint16(text.size());
            item->text_inline = true;
            return item;
        }
        block_arena::release(memory);
    }
    return new QListWidgetItem(text.toString());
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

ZOR_lines_snapshot::ZOR_lines_snapshot(int rows) : wanted(rows)
{
    lines.reserve(rows);
    // Room for lines a little longer than a catalogue's, reserved but not
    // touched: growing the buffer of a million lines copies tens of megabytes
    // in one step, far longer than a slice.
    latin1.reserve(int(qMin<qint64>(qint64(rows) * 64, std::numeric_limits<int>::max() / 2)));
}

void ZOR_lines_snapshot::add(const QListWidgetItem *item)
{
    const auto *compact = dynamic_cast<const LstLineItem *>(item);
    if (compact && compact->text_inline) {
        lines.append({int(latin1.size()), int(compact->length)});
        latin1.append(compact->characters(), compact->length);
        return;
    }
    lines.append({int(others.size()), -1});
    others.append(lst_line_text(item));
}

QString ZOR_lines_snapshot::text() const
{
    QString text;
    text.reserve(latin1.size() + lines.size());
    for (const Line &line : lines) {
        if (line.length >= 0)
            text += QLatin1String(latin1.constData() + line.start, line.length);
        else
            text += others.at(line.start);
        text += QLatin1Char('\n');
    }
    return text;
}
