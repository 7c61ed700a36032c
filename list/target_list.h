#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVector>

class ZOR_line_text;
class ZOR_object;
class ZOR_record_disposal;

// The target list every window follows: the shared records (the list the
// main window owns and hands to the windows), each line's text, the current
// and the selected line, and whether the list has edits not yet saved.
// Every change goes through it and is told in the manner of Qt's models:
// before and after rows come and go, and around a reset; the windows follow
// those signals. Rows are counted as the list window counts its lines, record
// i for line i, comment lines included. Windows' thread only; records and
// lines stay unchanged while a worker reads them, as nothing but this class
// changes them.
class ZOR_target_list : public QObject
{
    Q_OBJECT

public:
    // The records stay the caller's to delete once the list has gone.
    ZOR_target_list(QList<ZOR_object *> *records, QObject *parent = nullptr);
    ~ZOR_target_list() override;

    QList<ZOR_object *> *records() const { return shared; }
    int count() const { return lines.size(); }
    bool is_empty() const { return lines.isEmpty(); }
    // Null outside the list.
    const ZOR_object *record(int row) const;
    const ZOR_line_text *line(int row) const;
    QString line_text(int row) const;

    // The record and the line join at row (0 … count()); the list owns the
    // record from then on. A row out of range changes nothing (false) and
    // the record is deleted.
    bool insert(int row, ZOR_object *record, QStringView text);
    // A file's records and lines, one for one, after the list's own; the
    // list owns them from then on and the vectors are left empty. A file
    // read into a list that had lines leaves it unsaved.
    void append_file(QList<ZOR_object *> &file_records, QVector<ZOR_line_text *> &file_lines);
    bool remove(int row);
    bool remove_rows(int first, int last);
    // Every line goes; nothing is left unsaved. The records and lines that go
    // are deleted a slice at a time when they are many, and after a clear
    // the free memory goes back to the system; disposed() tells the end.
    void clear();
    bool disposing() const;

    // The line the list window's current row is, -1 for none. A removal moves
    // it as a list widget moves its current row: to the line before, or the
    // first when the first went.
    int current_row() const { return current; }
    void set_current_row(int row);

    // The line marked on the sky and planned for, -1 for none; a row
    // beyond the list selects the last line. It stays an index through
    // inserts, and is brought within the list by removals.
    int selected_row() const { return selected; }
    void select(int row);
    // The selected line's record when it is a target, else null.
    const ZOR_object *selected_target() const;
    // The observer chose the target at row (handed to the telescope's form).
    void choose(int row);

    // Whether the list differs from what was last read or saved.
    bool has_unsaved_edits() const { return unsaved; }
    // Counts every change of the lines, to tell a save's snapshot from later edits.
    int edits() const { return changes; }
    // A save of the list as it was after `edits_then` changes has written its file.
    void saved(int edits_then);
    // Lines that are no file's (a recovered list) are unsaved whatever came before.
    void mark_unsaved();

signals:
    void rows_about_to_be_inserted(int first, int last);
    void rows_inserted(int first, int last);
    void rows_about_to_be_removed(int first, int last);
    void rows_removed(int first, int last);
    void about_to_be_reset();
    void reset();
    void current_changed(int row);
    void selection_changed(int row);
    void target_chosen(int row);
    void disposed();

private:
    void keep_selection_within();
    void set_current(int row);

    QList<ZOR_object *> *shared;
    QVector<ZOR_line_text *> lines;
    ZOR_record_disposal *disposal;
    int current = -1;
    int selected = -1;
    bool unsaved = false;
    int changes = 0;
};
