/*
 * Keeps the shared records and the line texts in step, index for index, with a signal before and
 * after rows come or go. Rows that go are handed to the disposal object, whose finished() is
 * passed on as disposed(). The current and selected rows are adjusted after the rows themselves,
 * so their signals find the list in its new state. The change counter lets a finished save tell
 * whether edits came after its snapshot.
 */
#include "list/target_list.h"

#include "astro/zor_object.h"
#include "list/line_text.h"
#include "list/record_disposal.h"

ZOR_target_list::ZOR_target_list(QList<ZOR_object *> *records, QObject *parent)
    : QObject(parent), shared(records), disposal(new ZOR_record_disposal(this))
{
    connect(disposal, &ZOR_record_disposal::finished, this, &ZOR_target_list::disposed);
}

ZOR_target_list::~ZOR_target_list()
{
    // Only the texts are released here; the records stay the caller's.
    for (ZOR_line_text *text : qAsConst(lines))
        ZOR_line_text::release(text);
}

bool ZOR_target_list::disposing() const
{
    return disposal->busy();
}

const ZOR_object *ZOR_target_list::record(int row) const
{
    return shared->value(row);
}

const ZOR_line_text *ZOR_target_list::line(int row) const
{
    return lines.value(row);
}

QString ZOR_target_list::line_text(int row) const
{
    const ZOR_line_text *text = line(row);
    return text ? text->text() : QString();
}

bool ZOR_target_list::insert(int row, ZOR_object *record, QStringView text)
{
    if (row < 0 || row > count()) {
        delete record;
        return false;
    }
    emit rows_about_to_be_inserted(row, row);
    shared->insert(row, record);
    lines.insert(row, ZOR_line_text::make(text));
    unsaved = true;
    ++changes;
    const int was_current = current;
    // Current row 3 becomes 4 after an insert at 3, so it stays on the same line; -1 is below any
    // valid row and stays.
    if (current >= row)
        ++current;
    emit rows_inserted(row, row);
    if (current != was_current)
        emit current_changed(current);
    return true;
}

void ZOR_target_list::append_file(QList<ZOR_object *> &file_records, QVector<ZOR_line_text *> &file_lines)
{
    Q_ASSERT(file_records.size() == file_lines.size());
    // Decided before the rows join: a file read into an empty list leaves the flag as it was.
    unsaved = unsaved || !is_empty();
    ++changes;
    if (file_lines.isEmpty())
        return;
    const int first = count();
    const int last = first + file_lines.size() - 1;
    emit rows_about_to_be_inserted(first, last);
    // An empty list takes a file's arrays as they are, without a copy.
    if (shared->isEmpty())
        shared->swap(file_records);
    else
        shared->append(file_records);
    if (lines.isEmpty())
        lines.swap(file_lines);
    else
        lines += file_lines;
    file_records.clear();
    file_lines.clear();
    emit rows_inserted(first, last);
}

bool ZOR_target_list::remove(int row)
{
    return remove_rows(row, row);
}

bool ZOR_target_list::remove_rows(int first, int last)
{
    if (first < 0 || last < first || last >= count())
        return false;
    emit rows_about_to_be_removed(first, last);
    disposal->dispose(shared->mid(first, last - first + 1), lines.mid(first, last - first + 1), false);
    shared->erase(shared->begin() + first, shared->begin() + last + 1);
    lines.remove(first, last - first + 1);
    // Judged after the removal: a list emptied by it has nothing left to save.
    unsaved = !is_empty();
    ++changes;
    const int was_current = current;
    // Removing rows 2 to 4 takes current row 7 to 4, and current row 3 to 1. When row 0 goes with
    // the current one, the new first line becomes current, or -1 if none is left.
    if (current > last)
        current -= last - first + 1;
    else if (current >= first)
        current = first > 0 ? first - 1 : is_empty() ? -1 : 0;
    emit rows_removed(first, last);
    keep_selection_within();
    if (current != was_current)
        emit current_changed(current);
    return true;
}

void ZOR_target_list::clear()
{
    emit about_to_be_reset();
    // An empty list gives its room back; clear() would keep it.
    QList<ZOR_object *> records;
    records.swap(*shared);
    QVector<ZOR_line_text *> texts;
    texts.swap(lines);
    disposal->dispose(std::move(records), std::move(texts), true);
    unsaved = false;
    ++changes;
    const int was_current = current;
    current = -1;
    emit reset();
    keep_selection_within();
    if (current != was_current)
        emit current_changed(current);
}

void ZOR_target_list::set_current_row(int row)
{
    set_current(row >= 0 && row < count() ? row : -1);
}

void ZOR_target_list::set_current(int row)
{
    if (row == current)
        return;
    current = row;
    emit current_changed(row);
}

void ZOR_target_list::select(int row)
{
    // In a list of 4, row 9 becomes 3; a negative row gives -1.
    const int within = row < 0 || is_empty() ? -1 : qMin(row, count() - 1);
    if (within == selected)
        return;
    selected = within;
    emit selection_changed(selected);
}

void ZOR_target_list::keep_selection_within()
{
    // Selecting the same index again clamps it to the new length and signals only if it moved.
    select(selected);
}

const ZOR_object *ZOR_target_list::selected_target() const
{
    const ZOR_object *target = record(selected);
    return target && !target->invalid ? target : nullptr;
}

void ZOR_target_list::choose(int row)
{
    const ZOR_object *target = record(row);
    if (target && !target->invalid)
        emit target_chosen(row);
}

// A snapshot taken at change 7 clears the flag only while the counter is still 7.
void ZOR_target_list::saved(int edits_then)
{
    // Edits made while it was written are still unsaved.
    unsaved = unsaved && changes != edits_then;
}

void ZOR_target_list::mark_unsaved()
{
    unsaved = true;
}
