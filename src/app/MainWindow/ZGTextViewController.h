#pragma once

#include "Overlays/ZGShadowControls.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLineEdit;
class QSlider;
class QTextCharFormat;
class QTextEdit;
class ZGSegmentedControl;
class ZGStepper;
class ZGText;
namespace Ui {
class TextView;
}

// The text panel: font family, face and size, fill colour, alignment, outline and
// drop shadow of the selected text (the overlay list's selection, which the preview
// shares). Changes go into the text over its
// selected range (the whole text when it is only selected, the user's selection
// while it is edited in place); while it is edited they also become the typing
// attributes, so the next typed characters take them. With no text current the
// panel shows a hint instead of its controls.
class ZGTextViewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFontSizeMinimum = 1;
    static constexpr int kFontSizeMaximum = 1000;

    explicit ZGTextViewController(QWidget *parent = nullptr);
    ~ZGTextViewController() override;

    QFont font() const { return m_font; }
    bool isUpdatingUI() const { return m_updatingUI; }
    bool isChangingText() const { return m_changingText; }

    // Reads the current text into the controls.
    void updateTextUI();
    void updateShadowUI();
    // The font panel's choice.
    void changeFont(const QFont &font);

private:
    // Sets isUpdatingUI (and the editing view's lock) for its lifetime.
    class UpdatingUI;
    // The angle, distance, blur and opacity controls, in that order.
    struct ShadowTriples
    {
        QSlider *sliders[4];
        QLineEdit *fields[4];
        ZGStepper *steppers[4];
    };
    ShadowTriples shadowTriples() const;

    ZGText *currentText() const;
    QTextEdit *editingView() const;
    void initFontFamily();
    void initControls();
    void connectControls();
    void updateFontUI();
    void fillStyles(const QString &family);
    void fontFamilyChanged();
    void updateFont();
    void updateTextColor();
    void updateTextOutline();
    void textAlignmentChanged(int segment);
    void updateAlignmentImage();
    void updateShadow();
    void updateShadowEnabled();
    void updateStrokeEnabled();
    void showShadowControls(const ZGShadowControls &controls);
    ZGShadowControls shadowControls() const;
    void fontPaneAction();
    void fontSizeTextChanged(const QString &text);
    void fontSizeEditingFinished();
    void shadowTextChanged(int which, const QString &text);
    void shadowStepped(int which, int value, bool fromSlider);
    void colorWellChanged(void (ZGTextViewController::*update)());
    void textChangedNotification(ZGText *text);
    void textViewDidChangeSelection();
    void watchEditingView();
    void hideColorPanel();
    void setUpdatingUI(bool updating);
    // Sets a format change over the selection and, while editing, on the typing format.
    void applyTypingChange(const std::function<void(QTextCharFormat &)> &change);

    std::unique_ptr<Ui::TextView> ui;
    ZGSegmentedControl *m_scAlignment;
    QPointer<QTextEdit> m_watchedView;
    QFont m_font;
    bool m_updatingUI = false;
    bool m_changingText = false;
};
