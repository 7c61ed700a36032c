#pragma once

#include <QLabel>

// A label that never widens its window: it takes the room its layout gives
// it, shows its text in up to `lines` lines (wrapped at blanks, or anywhere
// within a word too long for a line) and ends the last line with an
// ellipsis when the text goes on. A text that does not fit whole is the
// label's tooltip. text() is always the whole text.
class ZOR_elided_label : public QLabel
{
    Q_OBJECT

public:
    explicit ZOR_elided_label(int lines, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the whole text shows at the label's present width.
    bool shows_whole() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines of text as shown at the given width, the last one elided.
    QStringList shown_lines(int width, bool *whole) const;

    int lines;
};
