/*
 * Qt Test suite for ZGTextEditView, the editor that beginEditingInView places over a ZGText
 * overlay in a parent widget. It checks that the view edits the overlay's own QTextDocument,
 * follows the overlay's frame as lines are added, and announces each change through
 * ZGNotificationCenter with the text as it was before. It also checks that paste keeps only the
 * characters, that typing formats obey the overlay's locked and typing flags, and that ending the
 * edit, losing the view or losing the overlay each leaves the other side in a usable state.
 */
#include "ZGTestMain.h"

#include "Overlays/ZGTextEditView.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextAttributes.h"
#include "Platform/ZGNotificationCenter.h"

#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

class TestTextEditView : public QObject
{
    Q_OBJECT

private:
    // The count minus one leaves out the final paragraph separator QTextDocument always counts, so
    // "keep" gives a range from 0 over 4 characters.
    static ZGTextRange all(const ZGText &text) { return {0, text.textStorage().characterCount() - 1}; }

private slots:
    void editsTheOverlaysOwnDocument()
    {
        QWidget parent;
        parent.resize(400, 300);
        ZGText text(QStringLiteral("Hello"), QSizeF(400, 300));
        text.setSelected(true);
        ZGTextEditView *view = ZGTextEditView::beginEditingInView(text, &parent);
        QCOMPARE(view->document(), &text.textStorage());
        QCOMPARE(text.textView(), view);
        // Starting an edit clears the overlay's selected state.
        QVERIFY(!text.isSelected());
        QCOMPARE(view->pos(), text.frame().topLeft().toPoint());
        // The view covers the frame with both sides rounded up to whole pixels.
        QCOMPARE(view->size(), QSize(qCeil(text.frame().width()), qCeil(text.frame().height())));
        // Editing starts with the whole text selected: from 0 over the 5 letters of Hello.
        QCOMPARE(text.selectedRange(), (ZGTextRange{0, 5}));

        QStringList seenBefore;
        // The receiver is the test object, which outlives this method, so the connection is
        // removed below before seenBefore goes out of scope.
        const auto connection = connect(&ZGNotificationCenter::defaultCenter(), &ZGNotificationCenter::textChanged,
                                        this, [&](ZGText *changed) { seenBefore.append(changed->string()); });
        // Ctrl+End only moves the caret to the end, so it sends no notification; the three edits
        // that follow send the three strings checked below.
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, QStringLiteral("!"));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("x"));
        disconnect(connection);
        QCOMPARE(text.string(), QStringLiteral("Hello!\nx"));
        QCOMPARE(seenBefore, (QStringList{QStringLiteral("Hello"), QStringLiteral("Hello!"), QStringLiteral("Hello!\n")}));
        // Typed characters keep the text's style.
        QCOMPARE(ZGTextFormatAt(text.textStorage(), 7).fontPointSize(), ZGTextFormatAt(text.textStorage(), 0).fontPointSize());
        // The caret after the last character names the last one.
        QCOMPARE(text.selectedRange(), (ZGTextRange{7, 0}));

        const qreal oneLine = text.frame().height();
        QCoreApplication::processEvents();
        // Once events run, the Return has added a second line, so the frame is well over one line
        // high and the view's height follows it.
        QVERIFY(text.frame().height() > 1.8 * oneLine);
        QCOMPARE(view->height(), qCeil(text.frame().height()));
    }

    void pasteInsertsOnlyTheCharacters()
    {
        QWidget parent;
        ZGText text(QStringLiteral("ab"), QSizeF(400, 300));
        ZGTextEditView *view = ZGTextEditView::beginEditingInView(text, &parent);
        QTextCursor caret = view->textCursor();
        caret.setPosition(1);
        view->setTextCursor(caret);

        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto *styled = new QMimeData;
        styled->setHtml(QStringLiteral("<span style=\"color:#ff0000; font-size:8pt; font-family:Serif\">XY</span>"));
        styled->setText(QStringLiteral("XY"));
        QApplication::clipboard()->setMimeData(styled);
        view->paste();

        // The characters go in at the caret, position 1.
        QCOMPARE(text.string(), QStringLiteral("aXYb"));
        const QTextCharFormat pasted = ZGTextFormatAt(text.textStorage(), 1);
        const QTextCharFormat original = ZGTextFormatAt(text.textStorage(), 0);
        QCOMPARE(pasted.fontPointSize(), original.fontPointSize());
        QCOMPARE(pasted.fontFamilies(), original.fontFamilies());
        // Size, family and style match the character before, so the red 8 pt Serif styling in the
        // HTML was dropped.
        QCOMPARE(ZGTextStyleOf(pasted), ZGTextStyleOf(original));
    }

    void typingGuardsKeepThePanelsChoice()
    {
        QWidget parent;
        ZGText text(QStringLiteral("abc"), QSizeF(400, 300));
        ZGTextEditView *view = ZGTextEditView::beginEditingInView(text, &parent);
        // A new edit accepts a typing format before any guard is set.
        QVERIFY(text.acceptsTypingFormat());

        QTextCharFormat red = ZGTextFormatAt(text.textStorage(), 0);
        ZGSetTextStyle(red, ZGTextStyle{Qt::red, Qt::black, -3.0});
        text.setLocked(true);
        view->setTypingFormat(red);
        // While the text is locked setTypingFormat changes nothing, so the fill stays white.
        QCOMPARE(ZGTextStyleOf(view->currentCharFormat()).fill, QColor(Qt::white));

        // installTypingFormat sets the format even so, marks the text as typing and unlocks it.
        view->installTypingFormat(red);
        QVERIFY(text.isTyping());
        QVERIFY(!text.isLocked());
        QCOMPARE(ZGTextStyleOf(view->currentCharFormat()).fill, QColor(Qt::red));
        QTextCharFormat blue = red;
        ZGSetTextStyle(blue, ZGTextStyle{Qt::blue, Qt::black, -3.0});
        view->setTypingFormat(blue);
        // While typing is on, a later setTypingFormat does not replace the installed red.
        QCOMPARE(ZGTextStyleOf(view->currentCharFormat()).fill, QColor(Qt::red));
    }

    void finalizingLetsGoOfTheViewAndKeepsTheText()
    {
        QWidget parent;
        ZGText text(QStringLiteral("keep"), QSizeF(400, 300));
        QPointer<ZGTextEditView> view = ZGTextEditView::beginEditingInView(text, &parent);
        // Finalizing ends the edit at once but removes the view only through a deferred delete,
        // which is flushed next.
        text.finalizeEditing();
        QVERIFY(!text.isEditing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view.isNull());
        QCOMPARE(text.string(), QStringLiteral("keep"));
        // A style change after the view is gone must still work on the document alone; the
        // processEvents lets any queued reactions run.
        ZGApplyTextFillColor(text.textStorage(), all(text), Qt::green);
        QCoreApplication::processEvents();
    }

    void viewGoingAwayEndsTheEdit()
    {
        ZGText text(QStringLiteral("parentless"), QSizeF(400, 300));
        {
            QWidget parent;
            // The view is the parent's child, so it is deleted when the parent leaves this block.
            ZGTextEditView::beginEditingInView(text, &parent);
            QVERIFY(text.isEditing());
        }
        // Losing the view ends the edit and keeps the text.
        QVERIFY(!text.isEditing());
        QCOMPARE(text.string(), QStringLiteral("parentless"));
    }

    void overlayGoingAwayLetsGoOfTheView()
    {
        QWidget parent;
        QPointer<ZGTextEditView> view;
        {
            ZGText text(QStringLiteral("short-lived"), QSizeF(400, 300));
            view = ZGTextEditView::beginEditingInView(text, &parent);
        }
        QVERIFY(!view.isNull());
        // The overlay went first: the view outlives it, drops its text pointer and has already
        // asked to be deleted later.
        QVERIFY(view->text() == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view.isNull());
    }
};

ZG_TEST_MAIN(TestTextEditView)
#include "tst_texteditview.moc"
