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

protected:
    // The manual's links take their colour from the palette when it is read:
    // a new palette (night vision) reads it again.
    void changeEvent(QEvent *event) override;

private slots:
    void on_Close_clicked();
    void on_Begin_clicked();

private:
    bool read_manual(const QString &path);

    Ui::ZOR_help *ui;
    QString manual_path;
    QTextDocument *doc;
    QTextCodec *codec;
};
