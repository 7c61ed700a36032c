#pragma once

#include <QTextBrowser>

class QTextCodec;
class QTextDocument;

namespace Ui { class ZOR_help; }

// The manual: an HTML file beside the program, with "Close" and "^" (back
// to the "begin" anchor) laid over the bottom edge.
class ZOR_help : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ZOR_help(QWidget *parent = nullptr);
    ~ZOR_help() override;

    // Retranslates the window, then shows the manual at path; a missing or
    // unreadable file is reported and the previous manual stays.
    void load_help(const QString &path);

protected slots:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_Close_clicked();
    void on_Begin_clicked();

private:
    Ui::ZOR_help *ui;
    QTextDocument *doc;
    QTextCodec *codec;
};
