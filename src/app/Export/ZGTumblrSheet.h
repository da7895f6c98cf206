#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TumblrWindow;
}

// The Tumblr sheet over the export sheet: sign in or out, pick one of the user's
// blogs, write a caption and post. It follows the sign-in's state by itself.
class ZGTumblrSheet : public QDialog
{
    Q_OBJECT

public:
    explicit ZGTumblrSheet(QWidget *exportSheet);
    ~ZGTumblrSheet() override;

    // Shows the sheet brought up to date.
    void showSheet();
    void updateTumblrUI();
    // Signs out when signed in, else runs the web sign-in (errors are shown).
    void tumblrLoginAction();

    QComboBox *pubBlogs() const;
    QLineEdit *tfCaption() const;
    QPushButton *btLogin() const;
    QPushButton *btTumblrUpload() const;
    QLabel *tfTumblrTip() const;

signals:
    // The user asked to post to blog with caption; the sheet has ended.
    void shareRequested(const QString &blog, const QString &caption);

private:
    void tumblrShareAction();

    std::unique_ptr<Ui::TumblrWindow> ui;
};
