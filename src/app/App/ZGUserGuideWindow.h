#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

// The user guide that ships with the application (HTML in the resources), shown
// when the online help cannot be opened; it says so, with the address to copy.
class ZGUserGuideWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ZGUserGuideWindow(QWidget *parent = nullptr);

    // Shows the guide, noting that the web address could not be opened.
    void showInsteadOf(const QString &address);

private:
    QLabel *m_note = nullptr;
    QTextBrowser *m_browser = nullptr;
};
