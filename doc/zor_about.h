#pragma once

#include <QTextEdit>

class QTextDocument;

namespace Ui { class ZOR_about; }

// A short description of the program, built from translatable pieces so that
// it follows the interface language.
class ZOR_about : public QTextEdit
{
    Q_OBJECT

public:
    explicit ZOR_about(QWidget *parent = nullptr);
    ~ZOR_about() override;

    // Retranslates the window and rebuilds the text for its current width.
    void set_about_text();
protected slots:
    void resizeEvent(QResizeEvent *event) override;

protected:
    // Under night vision a dark box and a red picture, or the usual light-yellow box.
    void changeEvent(QEvent *event) override;

private slots:
    void on_Close_clicked();

private:
    Ui::ZOR_about *ui;
    QTextDocument *doc = nullptr;
    bool night_vision = false;
};
