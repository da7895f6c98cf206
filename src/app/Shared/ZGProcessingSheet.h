#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The window-modal progress sheet shown over the main window while frames load:
// a spinner, a changing title and a cancel button. Escape or closing the sheet
// counts as pressing cancel while cancelling is allowed, and does nothing otherwise.
class ZGProcessingSheet : public QDialog
{
    Q_OBJECT

public:
    explicit ZGProcessingSheet(QWidget *window);

    void setTitle(const QString &title);
    QString title() const;
    void setCanCancel(bool canCancel);
    bool canCancel() const;
    // Shows the sheet over its window (once) and starts the spinner.
    void begin();
    // Stops the spinner and hides the sheet.
    void end();

    QPushButton *cancelButton() const { return m_btCancelProcess; }

signals:
    void cancelRequested();

public slots:
    void reject() override;

private:
    QProgressBar *m_processIndicator;
    QLabel *m_tfProcessTitle;
    QPushButton *m_btCancelProcess;
};
