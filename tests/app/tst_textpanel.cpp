/*
 * Qt Test suite for ZGTextViewController, the text style panel, run against a ZGPreview inside a
 * Fixture. Tests reach controls by object name through ZGControl, type with ZGPasteInto, click
 * checkboxes, steppers and segments, and then check both what the panel shows and the character
 * formats in the ZGText's document. init clears all overlays and the project-changed flag before
 * each test. Many tests end by checking that isUpdatingUI is false again, so the guard the panel
 * sets while it refreshes its own controls is always released.
 */
#include "ZGPanelTestSupport.h"
#include "ZGTestMain.h"

#include "Controls/ZGColorWell.h"
#include "Controls/ZGSegmentedControl.h"
#include "Controls/ZGStepper.h"
#include "MainWindow/ZGTextViewController.h"
#include "Model/ZGDataManager.h"
#include "Model/ZGProjectChanged.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextEditView.h"
#include "Preview/ZGPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QSlider>
#include <QTextDocument>
#include <QTextDocumentFragment>

class TestTextPanel : public QObject
{
    Q_OBJECT

private:
    // Clicks 2 px inside the top edge for up and 2 px inside the bottom edge for down, at half the
    // width.
    static void clickStepper(ZGStepper *stepper, bool up)
    {
        QTest::mouseClick(stepper, Qt::LeftButton, {},
                          QPoint(stepper->width() / 2, up ? 2 : stepper->height() - 2));
    }

    // Every character of the text has this format property.
    static bool allCharacters(const ZGText &text, const std::function<bool(const QTextCharFormat &)> &test)
    {
        // Minus one skips the final paragraph separator; for "abc" characters 0 to 2 are tested. A
        // text with no characters passes.
        const qint64 length = text.textStorage().characterCount() - 1;
        for (qint64 i = 0; i < length; ++i)
            if (!test(ZGTextFormatAt(text.textStorage(), i)))
                return false;
        return true;
    }

    struct Fixture
    {
        ZGPreview preview;
        ZGTextViewController panel;
        Fixture()
        {
            // Each Fixture sets a 640 x 480 canvas on the shared data manager; this also sets the
            // project-changed flag.
            ZGDataManager::dataManager().setFrameSize(QSizeF(640, 480));
            preview.resize(700, 540);
            panel.resize(260, 600);
            panel.show();
        }
        ZGText &newText()
        {
            // The new text becomes the preview's editing overlay, which is what the panel shows.
            preview.createNewText();
            return *preview.editingTextOverlay();
        }
    };

private slots:
    void init()
    {
        ZGOverlayManager::overlayManager().removeAllOverlays();
        ZGSetProjectChanged(false);
    }

    void withoutATextOnlyTheHintShows()
    {
        Fixture f;
        ZGSetProjectChanged(false); // the canvas size set up by the fixture
        // With no text the hint is shown and the controls are hidden.
        QVERIFY(ZGControl<QWidget>(f.panel, "tfTextTip")->isVisible());
        QVERIFY(!ZGControl<QWidget>(f.panel, "contentView")->isVisible());
        // Typing into the hidden controls writes nothing and leaves no guard on.
        ZGPasteInto(ZGControl<QLineEdit>(f.panel, "tfFontSize"), QStringLiteral("30"));
        QVERIFY(!f.panel.isUpdatingUI());
        QVERIFY(!ZGProjectChanged());
    }

    void aNewTextShowsItsStyle()
    {
        Fixture f;
        ZGText &text = f.newText();
        QVERIFY(ZGControl<QWidget>(f.panel, "contentView")->isVisible());
        QVERIFY(!ZGControl<QWidget>(f.panel, "tfTextTip")->isVisible());
        QVERIFY(ZGControl<QCheckBox>(f.panel, "cbStroke")->isChecked());
        QCOMPARE(ZGControl<ZGColorWell>(f.panel, "cwStrokeColor")->color(), QColor(Qt::black));
        QCOMPARE(ZGControl<ZGColorWell>(f.panel, "cwFontColor")->color(), QColor(Qt::white));
        // The size field shows the size at the selection with two decimals.
        QCOMPARE(ZGControl<QLineEdit>(f.panel, "tfFontSize")->text(),
                 QString::asprintf("%.2f", text.pointSizeAtSelection()));
        // A new text uses the family the panel's own font resolves to.
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubFamily")->currentText(), QFontInfo(f.panel.font()).family());
        QVERIFY(!ZGControl<QCheckBox>(f.panel, "cbShadow")->isChecked());
        QVERIFY(!ZGControl<QSlider>(f.panel, "slShadowAngle")->isEnabled());
        const QStringList shown = {ZGControl<QLineEdit>(f.panel, "tfShadowAngle")->text(),
                                   ZGControl<QLineEdit>(f.panel, "tfShadowOffset")->text(),
                                   ZGControl<QLineEdit>(f.panel, "tfShadowBlur")->text(),
                                   ZGControl<QLineEdit>(f.panel, "tfShadowOpacity")->text()};
        // Shadow defaults: angle 135, distance 10, blur 5 and opacity 50 percent, all shown while
        // the shadow is still off.
        QCOMPARE(shown, (QStringList{"135", "10", "5", "50"}));
        QVERIFY(!f.panel.isUpdatingUI());
    }

    void typedShadowValuesAreClampedAndMapped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("angle");
        QTest::addColumn<float>("offset");
        QTest::addColumn<float>("blur");
        QTest::addColumn<float>("alpha");
        // Each row names the field, the typed text and what the field shows afterwards, then the
        // shadow's stored angle, offset, blur and alpha. The stored angle is the shown one minus
        // 90, wrapped into 0 to 360: shown 90 stores 0, shown 0 or 360 store 270, and the default
        // 135 stores the 45 of rows that leave the angle alone.
        QTest::newRow("angle 400") << "tfShadowAngle" << "400" << "360" << 270.f << 10.f << 5.f << 0.5f;
        // Angles are held to 0 to 360, blur to at most 50 and distance to at most 100; opacity is
        // a percent stored as alpha, and text that is no number counts as 0.
        QTest::newRow("angle -5") << "tfShadowAngle" << "-5" << "0" << 270.f << 10.f << 5.f << 0.5f;
        QTest::newRow("angle 90 casts right") << "tfShadowAngle" << "90" << "90" << 0.f << 10.f << 5.f << 0.5f;
        QTest::newRow("blur 75") << "tfShadowBlur" << "75" << "50" << 45.f << 10.f << 50.f << 0.5f;
        QTest::newRow("distance 150") << "tfShadowOffset" << "150" << "100" << 45.f << 100.f << 5.f << 0.5f;
        QTest::newRow("opacity 60") << "tfShadowOpacity" << "60" << "60" << 45.f << 10.f << 5.f << 0.6f;
        QTest::newRow("opacity abc") << "tfShadowOpacity" << "abc" << "0" << 45.f << 10.f << 5.f << 0.f;
    }

    void typedShadowValuesAreClampedAndMapped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, angle);
        QFETCH(float, offset);
        QFETCH(float, blur);
        QFETCH(float, alpha);
        Fixture f;
        ZGText &text = f.newText();
        // Turning the shadow on first, since its controls are disabled while it is off; the click
        // also sets the project-changed flag.
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbShadow"), Qt::LeftButton);
        QVERIFY(text.isShadowEnabled());
        QVERIFY(ZGProjectChanged());
        QLineEdit *edit = ZGControl<QLineEdit>(f.panel, field.toLatin1().constData());
        ZGPasteInto(edit, typed);
        QCOMPARE(edit->text(), shown);
        const ZGShadow shadow = *text.shadow();
        QCOMPARE(shadow.angle(), angle);
        QCOMPARE(shadow.offset(), offset);
        QCOMPARE(shadow.blur(), blur);
        // alphaF is compared with a small tolerance because 0.6 has no exact float form.
        QVERIFY(qAbs(shadow.color().alphaF() - alpha) < 1e-4);
        QVERIFY(!f.panel.isUpdatingUI());
    }

    void theAngleStepperWrapsAndSlidersFollowTheKeyboard()
    {
        Fixture f;
        ZGText &text = f.newText();
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbShadow"), Qt::LeftButton);
        ZGPasteInto(ZGControl<QLineEdit>(f.panel, "tfShadowAngle"), QStringLiteral("0"));
        auto *stepper = ZGControl<ZGStepper>(f.panel, "stShadowAngle");
        // Down from 0 wraps to 359 and moves the slider with it; up from 359 wraps back to 0,
        // stored as 270.
        clickStepper(stepper, false);
        QCOMPARE(ZGControl<QLineEdit>(f.panel, "tfShadowAngle")->text(), QStringLiteral("359"));
        QCOMPARE(ZGControl<QSlider>(f.panel, "slShadowAngle")->value(), 359);
        clickStepper(stepper, true);
        QCOMPARE(ZGControl<QLineEdit>(f.panel, "tfShadowAngle")->text(), QStringLiteral("0"));
        QCOMPARE(text.shadow()->angle(), 270.f);

        auto *blur = ZGControl<QSlider>(f.panel, "slShadowBlur");
        blur->setFocus();
        // End puts the slider at its maximum, 50, which reaches the shadow, the field and the
        // stepper.
        QTest::keyClick(blur, Qt::Key_End);
        QCOMPARE(text.shadow()->blur(), 50.f);
        QCOMPARE(ZGControl<QLineEdit>(f.panel, "tfShadowBlur")->text(), QStringLiteral("50"));
        QCOMPARE(ZGControl<ZGStepper>(f.panel, "stShadowBlur")->value(), 50);
        stepper->setFocus();
        // Up on the focused stepper steps the angle from 0 to 1.
        QTest::keyClick(stepper, Qt::Key_Up);
        QCOMPARE(ZGControl<QLineEdit>(f.panel, "tfShadowAngle")->text(), QStringLiteral("1"));

        // Off keeps the shadow; on again writes the panel's values back.
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbShadow"), Qt::LeftButton);
        QVERIFY(!text.isShadowEnabled());
        QCOMPARE(text.shadow()->blur(), 50.f);
        QVERIFY(!ZGControl<QSlider>(f.panel, "slShadowBlur")->isEnabled());
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbShadow"), Qt::LeftButton);
        QCOMPARE(text.shadow()->blur(), 50.f);
        // Turning on again writes back the panel's blur of 50 and its angle of 1, stored as 1
        // minus 90 wrapped, i.e. 271.
        QCOMPARE(text.shadow()->angle(), 271.f);
    }

    void theFontSizeIsClampedWhileTypingAndAfter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("size");
        // Columns are the typed text, the field right after typing, the field after Return and the
        // resulting size. While typing, values are held to 1 to 1000 and text that is no number
        // becomes 1; Return reformats with two decimals.
        QTest::newRow("0") << "0" << "1" << "1.00" << 1.0;
        QTest::newRow("abc") << "abc" << "1" << "1.00" << 1.0;
        QTest::newRow("5000") << "5000" << "1000" << "1000.00" << 1000.0;
        QTest::newRow("48") << "48" << "48" << "48.00" << 48.0;
    }

    void theFontSizeIsClampedWhileTypingAndAfter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, after);
        QFETCH(double, size);
        Fixture f;
        ZGText &text = f.newText();
        QLineEdit *field = ZGControl<QLineEdit>(f.panel, "tfFontSize");
        ZGPasteInto(field, typed);
        QCOMPARE(field->text(), whileTyping);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), after);
        // The stepper holds the whole-number part of the size.
        QCOMPARE(ZGControl<ZGStepper>(f.panel, "stFontSize")->value(), int(size));
        QVERIFY(allCharacters(text, [size](const QTextCharFormat &format) {
            return qFuzzyCompare(format.font().pointSizeF(), size);
        }));
        QVERIFY(!f.panel.isUpdatingUI());
    }

    void familyColourOutlineAndAlignmentReachTheWholeText()
    {
        Fixture f;
        ZGText &text = f.newText();
        QComboBox *family = ZGControl<QComboBox>(f.panel, "pubFamily");
        // Needs DejaVu Sans installed and not first in the list, because the entry before it is
        // selected and Down then moves onto it, as a key press from a user would.
        const int dejaVu = family->findText(QStringLiteral("DejaVu Sans"));
        QVERIFY(dejaVu > 0);
        family->setFocus();
        family->setCurrentIndex(dejaVu - 1);
        QTest::keyClick(family, Qt::Key_Down);
        QCOMPARE(family->currentText(), QStringLiteral("DejaVu Sans"));
        // The bold text stays bold in its new family.
        QCOMPARE(ZGControl<QComboBox>(f.panel, "pubStyle")->currentText(), QStringLiteral("Bold"));
        QVERIFY(allCharacters(text, [](const QTextCharFormat &format) {
            const QFontInfo shown(format.font());
            return shown.family() == QStringLiteral("DejaVu Sans") && shown.bold();
        }));

        // A colour with zero alpha is stored as given, alpha included.
        ZGControl<ZGColorWell>(f.panel, "cwFontColor")->setColor(QColor(250, 200, 0, 0));
        QVERIFY(allCharacters(text, [](const QTextCharFormat &format) {
            return ZGTextStyleOf(format).fill == QColor(250, 200, 0, 0);
        }));
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbStroke"), Qt::LeftButton);
        // Stroke off stores a stroke width of 0 on every character and disables the stroke colour
        // well.
        QVERIFY(allCharacters(text, [](const QTextCharFormat &format) { return ZGTextStyleOf(format).strokeWidth == 0; }));
        QVERIFY(!ZGControl<ZGColorWell>(f.panel, "cwStrokeColor")->isEnabled());
        QTest::mouseClick(ZGControl<QCheckBox>(f.panel, "cbStroke"), Qt::LeftButton);
        ZGControl<ZGColorWell>(f.panel, "cwStrokeColor")->setColor(Qt::blue);
        QVERIFY(allCharacters(text, [](const QTextCharFormat &format) {
            const ZGTextStyle style = ZGTextStyleOf(format);
            // Stroke on again restores the width of -3.0, and the well's new colour reaches every
            // character.
            return style.strokeWidth == -3.0 && style.stroke == QColor(Qt::blue);
        }));

        auto *alignment = ZGControl<ZGSegmentedControl>(f.panel, "scAlignment");
        // Segment 2 sets right alignment and segment 1 centres the text.
        QTest::mouseClick(alignment, Qt::LeftButton, {}, alignment->segmentRect(2).center());
        QCOMPARE(ZGTextAlignmentAt(text.textStorage(), 0), Qt::AlignRight);
        QTest::mouseClick(alignment, Qt::LeftButton, {}, alignment->segmentRect(1).center());
        QCOMPARE(ZGTextAlignmentAt(text.textStorage(), 0), Qt::AlignHCenter);

        // Selecting the text again reads it back.
        f.preview.setEditingOverlay(nullptr);
        QVERIFY(!ZGControl<QWidget>(f.panel, "contentView")->isVisible());
        // Selecting the overlay again makes the panel read alignment, stroke colour and family
        // from the text.
        f.preview.selectOverlay(ZGOverlayManager::overlayManager().overlayAtIndex(0));
        QCOMPARE(alignment->selectedSegment(), 1);
        QCOMPARE(ZGControl<ZGColorWell>(f.panel, "cwStrokeColor")->color(), QColor(Qt::blue));
        QCOMPARE(family->currentText(), QStringLiteral("DejaVu Sans"));
    }

    void undoingAStyleShowsTheStyleBack()
    {
        Fixture f;
        ZGText &text = f.newText();
        // A snapshot of the text before the colour change; restoring it must refresh the panel to
        // the old white fill.
        const QTextDocumentFragment before = text.undoContents();
        ZGControl<ZGColorWell>(f.panel, "cwFontColor")->setColor(Qt::red);
        QCOMPARE(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 0)).fill, QColor(Qt::red));
        text.setUndoContents(before);
        QCOMPARE(ZGControl<ZGColorWell>(f.panel, "cwFontColor")->color(), QColor(Qt::white));
        QVERIFY(!f.panel.isUpdatingUI());
    }

    void aFamilyThatVanishedIsNotWritten()
    {
        Fixture f;
        ZGText &text = f.newText();
        const QFont before = ZGTextFormatAt(text.textStorage(), 0).font();
        QComboBox *family = ZGControl<QComboBox>(f.panel, "pubFamily");
        // An entry appended to the list, after the installed families.
        family->addItem(QStringLiteral("No Such Family 7f3a"));
        family->setFocus();
        // count - 2 is the entry just before the appended one, so Down lands on the appended
        // entry.
        family->setCurrentIndex(family->count() - 2);
        QTest::keyClick(family, Qt::Key_Down);
        // Choosing that entry leaves the characters' font as it was.
        QCOMPARE(ZGTextFormatAt(text.textStorage(), 0).font(), before);
        QVERIFY(!f.panel.isUpdatingUI());
    }

    void whileEditingTheSelectionIsStyledAndTheCaretSetsTypingAttributes()
    {
        Fixture f;
        f.preview.show();
        f.preview.activateWindow();
        // Waits until the preview is the active window before the edit starts.
        QVERIFY(QTest::qWaitForWindowActive(&f.preview));
        ZGText &text = f.newText();
        f.preview.beginEditText(text);
        auto *view = dynamic_cast<ZGTextEditView *>(text.textView());
        QVERIFY(view);
        // The first two characters selected: only they change colour.
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        ZGControl<ZGColorWell>(f.panel, "cwFontColor")->setColor(Qt::red);
        QCOMPARE(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 0)).fill, QColor(Qt::red));
        QCOMPARE(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 1)).fill, QColor(Qt::red));
        // Character 3 lies outside the selection and keeps the white fill.
        QCOMPARE(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 3)).fill, QColor(Qt::white));
        // A caret at the end: the colour is for what is typed next.
        cursor.movePosition(QTextCursor::End);
        view->setTextCursor(cursor);
        // A caret with no selection does not start typing mode by itself.
        QVERIFY(!text.isTyping());
        ZGControl<ZGColorWell>(f.panel, "cwFontColor")->setColor(Qt::green);
        // A colour chosen at a bare caret turns typing mode on, so it applies to what is typed
        // next.
        QVERIFY(text.isTyping());
        QTest::keyClicks(view, QStringLiteral("Go"));
        // characterCount minus 2 is the last typed character, the final o.
        const qint64 last = text.textStorage().characterCount() - 2;
        QCOMPARE(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), last)).fill, QColor(Qt::green));
        // Once typing is done the panel's text-change guard is off and the text is left unlocked.
        QVERIFY(!f.panel.isChangingText());
        QVERIFY(!text.isLocked());

        // Deleting the text being edited leaves the panel on its hint.
        f.preview.deleteEditingOverlay();
        // The panel hides its controls once the text being edited is deleted.
        QVERIFY(!ZGControl<QWidget>(f.panel, "contentView")->isVisible());
        QVERIFY(!f.panel.isUpdatingUI());
    }
};

ZG_TEST_MAIN(TestTextPanel)
#include "tst_textpanel.moc"
