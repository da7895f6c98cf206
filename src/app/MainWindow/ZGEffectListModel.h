#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QThreadPool>

class ZGFilterManager;

// The effects grid's items: "Original" (the sample picture as it is) and then one
// per catalogue entry, titled with the entry's name. The thumbnails are rendered on
// a background pool from a copy of each entry's filter taken when the model is
// made, and appear one by one as they are ready.
class ZGEffectListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // A null sample leaves every item without a thumbnail.
    ZGEffectListModel(const ZGFilterManager &manager, const QImage &sample, QSize cellSize,
                      QObject *parent = nullptr);
    // Drops the renders that have not started and waits for the running ones.
    ~ZGEffectListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    [[nodiscard]] QString titleAtRow(int row) const;
    [[nodiscard]] QImage thumbnailAtRow(int row) const;
    [[nodiscard]] bool isComplete() const { return m_pending == 0; }

signals:
    // The last thumbnail arrived (also at once when there is nothing to render).
    void thumbnailsReady();

private:
    struct Item
    {
        QString title;
        QImage thumbnail;
    };
    void store(int row, const QImage &thumbnail);

    QList<Item> m_items;
    QSize m_cellSize;
    int m_pending = 0;
    QThreadPool m_pool;
};
