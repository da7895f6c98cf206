#pragma once

#include "Canvas/ZGSizeItem.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;
class QListWidgetItem;
class ZGSizeManager;
namespace Ui {
class CustomSize;
}

// The sheet in which the user adds, renames, resizes and removes custom canvas
// sizes. It edits a copy of the list: OK hands the copy to the size list and writes
// the custom-size file; Cancel (or Escape) drops every edit and writes nothing.
class ZGCustomController : public QDialog
{
    Q_OBJECT

public:
    explicit ZGCustomController(ZGSizeManager &sizes, QWidget *parent = nullptr);
    ~ZGCustomController() override;

    // Loads the size list's custom sizes, nothing selected, and opens the sheet
    // window-modally; finished() tells when it is closed.
    void beginSheet();

    // The selected custom size of the sheet's copy, or null.
    ZGSizeItem *selectedItem();
    // The selected row, -1 for none; after Cancel always -1.
    qint64 indexOfSelectCustomSize() const;

    // Segment 0 adds a size, 1 removes the selected one; anything else does nothing.
    void addRemoveCustomsizeAction(int segment);
    // Commits a name edit in progress, checks both size fields, writes the file and
    // closes; an out-of-range field stops it with an alert and the sheet stays open.
    void OKClick();
    // A size field was edited: clamp it (alerting when out of range) and resize the
    // selected size from both fields.
    void attributeIsChanged(QLineEdit *field);
    // Enables the remove segment and both size fields together.
    void enableInfo(bool enable);
    // Clamp the field into 60 ... 2000 and rewrite it with "%.0f"; true when it was
    // out of range. The first also shows the out-of-range alert.
    bool reviseTextField(QLineEdit *field);
    bool isExceedSizeFor(QLineEdit *field);

    QList<ZGSizeItem> items() const { return m_items; }

protected:
    void reject() override;

private:
    void commitNameEdit();
    void reloadTable();
    void selectionChanged();
    void nameEdited(QListWidgetItem *row);
    void showDefaultSize();
    void alert(const QString &message, const QString &informative);

    std::unique_ptr<Ui::CustomSize> ui;
    ZGSizeManager &m_sizes;
    QList<ZGSizeItem> m_items;
    bool m_reloading = false;
    bool m_committing = false;
    bool m_cancelled = false;
};
