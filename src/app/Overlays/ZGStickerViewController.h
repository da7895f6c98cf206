#pragma once

#include "Model/ZGImageBrowserItem.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QListView;
class QPushButton;
class ZGStickerListModel;

namespace Ui {
class StickerView;
}

// The sticker picker: the built-in stickers as a grid of thumbnails in a popover
// under the toolbar's sticker button, and a button for adding a picture from a file.
// Choosing a sticker closes the popover a moment later; once it has closed the
// choice is announced with stickerChosen, so one choice adds exactly one sticker and
// closing without a choice adds none.
class ZGStickerViewController : public QWidget
{
    Q_OBJECT

public:
    // Cells of the grid, in points.
    static constexpr int kCellWidth = 70;
    static constexpr int kCellHeight = 60;

    // The collection is read once, here; an empty folder name reads the built-in one.
    explicit ZGStickerViewController(QWidget *parent = nullptr, const QString &stickersFolder = {});
    ~ZGStickerViewController() override;

    [[nodiscard]] const QList<std::shared_ptr<ZGImageBrowserItem>> &stickers() const { return m_stickers; }
    [[nodiscard]] QListView *ibvStickers() const;
    [[nodiscard]] QPushButton *btAddFromFile() const;
    // Null until first shown.
    [[nodiscard]] QFrame *popover() const { return m_popover; }

    // Shows the popover below the view (the sticker button), on the same screen.
    void showPopviewAtView(QWidget *view);

signals:
    void stickerChosen(const QString &path);
    void addFromFileRequested();

public slots:
    void addFromFinder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionDidChange();
    void popoverDidClose();

    std::unique_ptr<Ui::StickerView> ui;
    QList<std::shared_ptr<ZGImageBrowserItem>> m_stickers;
    ZGStickerListModel *m_model;
    QFrame *m_popover = nullptr;
};
