/*
 * Stores a line in one allocation, a small header followed by its content, in one of three forms:
 * Latin-1 bytes or UTF-16 characters in the block arena, or a QString outside it. make() tries the
 * arena first and falls back to the string; the header's two flags then tell the readers and
 * release() which form they have.
 */
#include "list/line_text.h"

#include "base/block_arena.h"
#include "list/lst_format.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool all_latin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

std::size_t arena_bytes(QStringView text, bool latin1)
{
    // Forty characters need 44 bytes in Latin-1 and 84 in UTF-16, so a line may fit in the arena
    // in the first form alone.
    return sizeof(ZOR_line_text) + std::size_t(text.size()) * (latin1 ? 1 : sizeof(QChar));
}

} // namespace

ZOR_line_text *ZOR_line_text::make(QStringView text)
{
    ZOR_line_text *line = make_in_arena(text);
    return line ? line : make_shared(text.toString());
}

ZOR_line_text *ZOR_line_text::make(const QString &text)
{
    ZOR_line_text *line = make_in_arena(text);
    return line ? line : make_shared(text);
}

ZOR_line_text *ZOR_line_text::make_in_arena(QStringView text)
{
    // Too long even in Latin-1: not worth looking at every character.
    if (arena_bytes(text, true) > block_arena::largest_allocation)
        return nullptr;
    const bool latin1 = all_latin1(text);
    if (arena_bytes(text, latin1) > block_arena::largest_allocation)
        return nullptr;
    auto *line = new (block_arena::allocate(arena_bytes(text, latin1))) ZOR_line_text(int(text.size()), latin1, true);
    if (latin1)
        std::transform(text.begin(), text.end(), line->characters(), [](QChar c) { return char(c.unicode()); });
    else if (!text.isEmpty())
        std::memcpy(line->characters(), text.data(), std::size_t(text.size()) * sizeof(QChar));
    return line;
}

ZOR_line_text *ZOR_line_text::make_shared(const QString &text)
{
    void *memory = ::operator new(string_offset + sizeof(QString));
    // Length and latin1 stay zero even for Latin-1 text: size() asks the string, and
    // latin1_characters() gives null.
    auto *line = new (memory) ZOR_line_text(0, false, false);
    new (static_cast<char *>(memory) + string_offset) QString(text);
    return line;
}

void ZOR_line_text::release(ZOR_line_text *line)
{
    if (!line)
        return;
    if (line->in_arena) {
        line->~ZOR_line_text();
        block_arena::release(line);
        return;
    }
    // The string was built by placement new behind the header, whose destructor does not know of
    // it, so it is destroyed by hand before the memory goes.
    line->string().~QString();
    line->~ZOR_line_text();
    ::operator delete(line);
}

int ZOR_line_text::size() const
{
    return in_arena ? int(length) : string().size();
}

QStringView ZOR_line_text::utf16() const
{
    // The view points into the line itself and must not outlive it.
    return in_arena ? QStringView(reinterpret_cast<const QChar *>(characters()), size()) : QStringView(string());
}

QString ZOR_line_text::text() const
{
    if (latin1)
        return QString::fromLatin1(characters(), size());
    return in_arena ? utf16().toString() : string();
}

QString ZOR_line_text::shown(int max_chars) const
{
    if (size() <= max_chars)
        return text();
    // One character beyond the limit is enough for elided_line() to see that the text goes on,
    // without converting the rest.
    if (latin1)
        return elided_line(QString::fromLatin1(characters(), max_chars + 1), max_chars);
    return elided_line(utf16(), max_chars);
}
