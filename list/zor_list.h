#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

class QListWidgetItem;
class ZOR_list_saving;
class QProgressBar;
class QPushButton;
class QTimer;
class ZOR_list_reading;
class ZOR_object;
class ZOR_list_follower;
class ZOR_target_list;
class ZOR_telescope_clock;

namespace Ui { class ZOR_list; }

// The object list: one line per line of the target list, which it owns and
// follows, record i for line i. A first click on an object line marks it on
// the sky, a second click (or a double-click) hands it to the target, the
// main window.
class ZOR_list : public QFrame
{
    Q_OBJECT

public:
    ZOR_list(QWidget *parent, QList<ZOR_object *> *objects);
    ~ZOR_list() override;

    // The list of the shared records, which every window follows.
    ZOR_target_list *target_list() const { return targets; }

    void set_sky(ZOR_list_follower *sky_view);
    // What the link reported of the telescope's sidereal clock, for the
    // tooltips' answers; none: the computer's clock.
    void set_telescope_clock(const ZOR_telescope_clock *clock);
    void set_target(ZOR_object *receiver);
    void retranslate();
    void select_from_sky(int row);
    // Another view chose a line: selected here and on the sky, as a click
    // does; choose_line() hands it over as a double-click does.
    void select_line(int row);
    void choose_line(int row);

    int current_row() const;
    void insert_object(int row, QString name, QString ra, QString dec, QString epoch);
    void insert_comment(int row, QString text);
    void remove_line(int row);
    // The save dialog, then start_saving().
    void save_list();

    // Reads a file into the list away from the window's thread, after any
    // reading under way; false (the failure reported) when it cannot be read.
    // From 300 ms on a bar in the window shows the progress, with Cancel.
    bool start_reading(const QString &path);
    bool reading_under_way() const { return reading != nullptr; }
    // Cancels the reading under way and those waiting; the list stays as it was.
    void cancel_reading();
    // Whether the last reading to end put its file into the list.
    bool last_reading_succeeded() const { return last_read_ok; }
    // Saves the lines as they are now: their snapshot is taken in slices
    // between which the event loop runs, then a worker writes the file.
    // Files are written, and the list's saved state follows them, in the
    // order the saves were asked for; saving_finished() tells each save's
    // end by the number returned here. A failure is reported to the observer.
    int start_saving(const QString &path);
    bool saving_under_way() const;
    // Completes every save asked for, waiting for its file on the window's
    // thread (for Quit and the terminal signals); the unsaved state is then
    // that of the last one.
    void finish_saving();

    QString last_file_name() const { return last_file; }

    // Whether the list differs from what was last read or saved: an edit, or
    // a file read into a list that already had lines. An empty list has
    // nothing to lose.
    bool has_unsaved_edits() const;
    // The unsaved list into the recovery file, without dialogs; false (and
    // a line on standard error) when it cannot be written.
    bool write_recovery_file(const QString &path);
    // Starts reading a recovery file into the list, which stays unsaved; the
    // file goes once read, and recovery_read() tells the end. False when it
    // cannot be read, or one is being read already.
    bool read_recovery_file(const QString &path);

signals:
    // No reading is under way or waiting any more.
    void reading_finished();
    // The save start_saving() numbered has written its file, or failed.
    void saving_finished(int save, bool saved);
    // The recovery file has been read into the list (true), or was not.
    void recovery_read(bool read);
    // A file's lines have joined the list; the list has been saved to a file.
    void file_read(const QString &path, int lines);
    void file_saved(const QString &path, int lines);

protected slots:
    void resizeEvent(QResizeEvent *event) override;

protected:
    // An object line's tooltip says when it can be observed, computed when asked for.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void on_zor_clr_lst_btn_clicked();
    void on_zor_get_lst_btn_clicked();
    void zor_list_choice(int row);
    void zor_list_click(QListWidgetItem *item);
    void zor_list_doubleclick(QListWidgetItem *item);

private:
    // The main window's form receives the target chosen in the list.
    void give_to_target(int row);
    // The widget's lines follow the target list's.
    void show_rows(int first, int last);
    void show_appended_rows();
    void show_every_row();
    // Adds the rows not yet shown for about slice_ms, or all when negative;
    // whether all are shown.
    bool append_items(int slice_ms);
    void all_rows_shown();
    void hide_rows(int first, int last);
    void hide_every_row();
    void follow_current_row(int row);
    void begin_reading(const QString &path);
    void reading_done(bool read, const QString &error);
    void end_reading();
    void recovery_done(bool read);
    void place_reading_bar();
    void report_file_error(const QString &what, const QString &path, const QString &reason);
    QByteArray list_bytes() const;
    void save_ended(int number, const QString &path, int edits_then, bool saved, const QString &reason);

    Ui::ZOR_list *ui;
    ZOR_target_list *targets;
    ZOR_list_follower *sky = nullptr;
    const ZOR_telescope_clock *telescope_clock = nullptr;
    ZOR_object *target = nullptr;
    QList<ZOR_object *> *objects;
    QString last_file;
    bool first_resize = true;
    int last_row = -1;
    // The first row of a file's lines still being put into the widget, -1
    // when the widget shows every line.
    int appended_from = -1;
    // The reading has ended; it is told once its lines are shown.
    bool reading_ends_when_shown = false;
    // The current row is being set from the list: the widget's signal of it
    // is no news.
    bool following_list = false;
    ZOR_list_reading *reading = nullptr;
    QStringList waiting_paths;
    bool last_read_ok = false;
    // The recovery file being read or waiting to be.
    QString recovery_path;
    QWidget *reading_bar;
    QProgressBar *reading_progress;
    QPushButton *reading_cancel;
    // After the end the bar stays a moment, its button disabled: a click
    // aimed at Cancel as the reading ends lands on the bar, not on a line.
    QTimer *reading_bar_linger;
    ZOR_list_saving *saving;
};
