#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ZOR_log_model;
class ZOR_log_report_model;
class ZOR_night_log;

// The night log: a night's events (the current night at first), searched,
// saved as CSV, with the night's report: its sums above them, its targets
// in a table below. It reads what the log has
// written, so that whatever it shows is on disk, and follows new events of
// the night it shows.
class ZOR_log_window : public QWidget
{
    Q_OBJECT

public:
    ZOR_log_window(QWidget *parent, ZOR_night_log *log);
    ~ZOR_log_window() override;

    void retranslateUi();
    ZOR_log_model *model() const { return table_model; }
    ZOR_log_report_model *report_model() const { return targets_model; }
    // Saves the rows shown as CSV, away from the window's thread.
    void save_csv(const QString &path);

signals:
    void csv_saved(bool saved);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fill_nights();
    void set_column_widths();
    void show_chosen_night();
    void show_report();
    void ask_csv_path();
    void csv_written();
    void events_written();

    ZOR_night_log *night_log;
    ZOR_log_model *table_model;
    ZOR_log_report_model *targets_model;
    QLabel *night_lab;
    QComboBox *night_box;
    QLineEdit *search_edit;
    QPushButton *csv_btn;
    QLabel *report_lab;
    QTableView *table;
    QTableView *targets_table;
    QTimer follow_timer;
    QTimer report_timer;
    QFutureWatcher<QString> csv_writing;
    QString csv_path;
};
