#pragma once

#include <QListView>

// The overlays panel's list: light rows with separators, the empty area below the
// last row drawn as more empty rows. Delete and Backspace (the keys that delete
// backward and forward) ask for the selected row to be deleted; every other key
// is ignored, so arrow keys do not move the selection.
class ZGHoverTableView : public QListView
{
    Q_OBJECT

public:
    static QColor backgroundColor() { return QColor(226, 231, 237); }
    static QColor separatorColor() { return QColor(187, 193, 201); }

    explicit ZGHoverTableView(QWidget *parent = nullptr);

    // Separator pair at the bottom edge of a row rectangle: grey at its last line,
    // white at the first line of the next.
    static void drawSeparator(QPainter &painter, const QRect &row);

signals:
    // "ZGHoverTableViewDeleteKeyDown".
    void deleteKeyDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
