#pragma once

#include <QListWidgetItem>

class ZOR_line_text;

// One line of the object list widget: it shows a line the target list keeps
// rather than a copy of it, and comes from the block arena, as a catalogue
// brings lines by the hundred thousand. A line longer than shown_line_chars
// is shown cut with an ellipsis, and given whole under full_line_role (see
// lst_line_text()). A text set later uses the item's standard storage.
constexpr int full_line_role = Qt::UserRole + 1;

// The whole text of a list line, however it is shown.
QString lst_line_text(const QListWidgetItem *item);

class LstLineItem final : public QListWidgetItem
{
public:
    // The item for a line, not yet in any list widget; the line outlives it.
    static QListWidgetItem *create(const ZOR_line_text *line);

    QVariant data(int role) const override;

    static void operator delete(void *item);

private:
    explicit LstLineItem(const ZOR_line_text *line) : line(line) {}

    const ZOR_line_text *line;
};
