#pragma once

// Answers modal alerts in widget tests: every message box that is shown is
// recorded and answered, on the next turn of the event loop, by clicking the
// button with the given text (empty: the first button; an alert with a single
// button is answered with it).
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

class ZGAlertAnswerer : public QObject
{
public:
    explicit ZGAlertAnswerer(const QString &buttonText = QString())
        : m_buttonText(buttonText)
    {
        qApp->installEventFilter(this);
    }
    ~ZGAlertAnswerer() override { qApp->removeEventFilter(this); }

    void setButtonText(const QString &text) { m_buttonText = text; }
    QStringList texts; // the message of each alert, in order
    QStringList informativeTexts; // and its informative text

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            texts.append(box->text());
            informativeTexts.append(box->informativeText());
            QTimer::singleShot(0, this, [this, pointer = QPointer<QMessageBox>(box)] {
                if (!pointer)
                    return;
                const QList<QAbstractButton *> buttons = pointer->buttons();
                for (QAbstractButton *b : buttons) {
                    if (m_buttonText.isEmpty() || b->text() == m_buttonText) {
                        b->click();
                        return;
                    }
                }
                // An alert with one button has one answer.
                if (buttons.size() == 1)
                    buttons.first()->click();
            });
        }
        return false;
    }

private:
    QString m_buttonText;
};
