#pragma once

#include <QDialog>

// Help → About: the application's name, version and license, the libraries it
// runs with and their versions, and the attribution of the shipped artwork.
class ZGAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZGAboutDialog(QWidget *parent = nullptr);
};
