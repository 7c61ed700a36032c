#include "list/line_text.h"

#include "base/block_arena.h"
#include "list/lst_format.h"

#include <algorithm>
#include <cstring>
#include <new>

ZOR_line_text *ZOR_line_text::make(QStringView text)
{
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
    const std::size_t bytes = sizeof(ZOR_line_text) + std::size_t(text.size()) * (latin1 ? 1 : sizeof(QChar));
    const bool in_arena = bytes <= block_arena::largest_allocation;
    void *memory = in_arena ? block_arena::allocate(bytes) : ::operator new(bytes);
    auto *line = new (memory) ZOR_line_text(int(text.size()), latin1, in_arena);
    if (latin1)
        std::transform(text.begin(), text.end(), line->characters(), [](QChar c) { return char(c.unicode()); });
    else if (!text.isEmpty())
        std::memcpy(line->characters(), text.data(), std::size_t(text.size()) * sizeof(QChar));
    return line;
}

void ZOR_line_text::release(ZOR_line_text *line)
{
    if (!line)
        return;
    const bool in_arena = line->in_arena;
    line->~ZOR_line_text();
    if (in_arena)
        block_arena::release(line);
    else
        ::operator delete(line);
}

QStringView ZOR_line_text::utf16() const
{
    return latin1 ? QStringView() : QStringView(reinterpret_cast<const QChar *>(characters()), size());
}

QString ZOR_line_text::text() const
{
    return latin1 ? QString::fromLatin1(characters(), size()) : utf16().toString();
}

QString ZOR_line_text::shown(int max_chars) const
{
    if (size() <= max_chars)
        return text();
    if (!latin1)
        return elided_line(utf16(), max_chars);
    return QString::fromLatin1(characters(), max_chars) + QChar(0x2026);
}
