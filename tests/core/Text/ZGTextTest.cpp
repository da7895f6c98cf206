/*
 * Checks the text overlay as a model object: fitting and centring on a canvas, and growing its
 * height on a later event-loop turn after edits. It also covers keeping a rotated frame's top-left
 * fixed on screen, selection ranges with and without an editing view, the editing lifecycle and
 * its notifications, hit testing and undo contents. Posted connects to a ZGNotificationCenter
 * signal for its lifetime and records each text sent, so tests count notifications between
 * processEvents calls. FakeEditingView counts endEditing calls.
 */
#include "Model/ZGDataManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextLayout.h"
#include "Platform/ZGNotificationCenter.h"
#include "Platform/ZGStrings.h"
#include "Utility/ZGBitmapContext.h"
#include "ZGTextTestSupport.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Records the texts a notification of the hub was posted with.
template <typename Signal>
class Posted
{
public:
    // The lambda captures this and has no context object, so the connection lasts until the
    // destructor disconnects it.
    explicit Posted(Signal signal)
        : m_connection(QObject::connect(&ZGNotificationCenter::defaultCenter(), signal,
                                        [this](ZGText *text) { texts.push_back(text); }))
    {
    }
    ~Posted() { QObject::disconnect(m_connection); }
    std::vector<ZGText *> texts;

private:
    QMetaObject::Connection m_connection;
};

const QSizeF kCanvas(400, 300);

void appendText(ZGText &text, const QString &more)
{
    // Edits the document directly at its end, without calling any overlay method.
    QTextCursor cursor(&text.textStorage());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(more);
}

// Where the frame's top-left corner shows on screen once turned about its centre.
QPointF screenTopLeft(const ZGText &text)
{
    const QRectF frame = text.frame();
    QTransform turn;
    // Rotates the unrotated top-left about the frame centre by the overlay's angle in radians.
    turn.translate(frame.center().x(), frame.center().y());
    turn.rotateRadians(text.angle());
    turn.translate(-frame.center().x(), -frame.center().y());
    return turn.map(frame.topLeft());
}

TEST(Text, NewTextIsFittedAndCentredOnTheCanvas)
{
    ZGText text(QStringLiteral("Hello"), kCanvas);
    const QSizeF used = ZGTextUsedSize(text.textStorage(), ZGTextContainerHeight);
    EXPECT_EQ(text.kind(), ZGOverlayKind::Text);
    EXPECT_EQ(text.string(), QStringLiteral("Hello"));
    // Fitting grows the text past 80% of the canvas width.
    EXPECT_GT(used.width(), 0.8 * kCanvas.width());
    // Centred, e.g. a used width of 330 gives x = (400 - 330) / 2 = 35.
    EXPECT_EQ(text.frame(), QRectF((400 - used.width()) / 2, (300 - used.height()) / 2, used.width(), used.height()));
    EXPECT_FALSE(text.isEditing());
    EXPECT_FALSE(text.isSelected());
    EXPECT_TRUE(text.isEditable());
    // Laid out at its own frame the text needs no more room than it got.
    EXPECT_EQ(text.naturalSize(), text.frame().size());
}

TEST(Text, DefaultNewTextIsInTheStringsTable)
{
    EXPECT_TRUE(ZGHasLocalizedString(QStringLiteral("DefaultNewText")));
}

TEST(Text, NewTextFollowsTheProjectCanvas)
{
    ZGDataManager &project = ZGDataManager::dataManager();
    const QSizeF saved = project.frameSize();
    // The canvas is restored right after construction so later tests see it unchanged; the text
    // keeps its centre on the 200 by 100 canvas at (100, 50).
    project.setFrameSize(QSizeF(200, 100));
    ZGText text(QStringLiteral("Hi"));
    project.setFrameSize(saved);
    EXPECT_NEAR(text.frame().center().x(), 100, 1e-9);
    EXPECT_NEAR(text.frame().center().y(), 50, 1e-9);
}

TEST(Text, HeightFollowsTheTextOnTheNextTurnAndNeverShrinks)
{
    ZGText text(QStringLiteral("Hello"), kCanvas);
    // Pending events run before Posted connects, so the count below starts from this edit alone.
    QCoreApplication::processEvents();
    Posted processed(&ZGNotificationCenter::textDidProcessEditing);
    const QRectF before = text.frame();

    appendText(text, QStringLiteral("\nworld"));
    EXPECT_EQ(text.frame(), before) << "never within the edit itself";
    QCoreApplication::processEvents();
    const QRectF grown = text.frame();
    // Only the height changes: top-left and width stay and the height becomes the laid-out height,
    // about two lines.
    EXPECT_NEAR(grown.height(), text.naturalSize().height(), 1e-9);
    EXPECT_GT(grown.height(), 1.8 * before.height());
    EXPECT_EQ(grown.topLeft(), before.topLeft());
    EXPECT_EQ(grown.width(), before.width());
    ASSERT_EQ(processed.texts.size(), 1);
    EXPECT_EQ(processed.texts.front(), &text);

    // Removes the second line and then its newline, leaving Hello; the frame keeps the taller
    // height, yet a second notification is posted.
    QTextCursor cursor(&text.textStorage());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.deletePreviousChar();
    QCoreApplication::processEvents();
    EXPECT_EQ(text.string(), QStringLiteral("Hello"));
    EXPECT_EQ(text.frame().height(), grown.height());
    EXPECT_EQ(processed.texts.size(), 2);
}

TEST(Text, RotatedTextThatGrowsKeepsItsTopLeftCornerOnScreen)
{
    ZGText text(QStringLiteral("Corner"), kCanvas);
    // 30 degrees in radians.
    text.setAngle(30 * M_PI / 180);
    QCoreApplication::processEvents();
    const QPointF corner = screenTopLeft(text);
    const QRectF before = text.frame();

    appendText(text, QStringLiteral("\ntwo\nthree"));
    QCoreApplication::processEvents();
    EXPECT_GT(text.frame().height(), before.height());
    EXPECT_NE(text.frame().topLeft(), before.topLeft()) << "the origin moves so the corner can stay";
    const QPointF after = screenTopLeft(text);
    // Turning happens about the centre, so growing moves the centre and the origin must shift to
    // keep the corner; 1e-3 allows for rounding.
    EXPECT_NEAR(after.x(), corner.x(), 1e-3);
    EXPECT_NEAR(after.y(), corner.y(), 1e-3);
}

TEST(Text, SelectedRangeNamesAnExistingCharacter)
{
    ZGText text(QStringLiteral("abc"), kCanvas);
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{0, 3}));

    // The editing view tells the overlay its selection; without a view it is the
    // whole text again.
    text.setSelectedRange({1, 1});
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{0, 3}));
    FakeEditingView view;
    text.beginEditing(&view);
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{0, 3}));
    // {3, 0} starts past the last character, so the overlay answers location 2, the last existing
    // one.
    text.setSelectedRange({3, 0});
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{2, 0}));
    text.setSelectedRange({1, 2});
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{1, 2}));
    text.finalizeEditing();
    EXPECT_EQ(text.selectedRange(), (ZGTextRange{0, 3}));

    ZGText empty(QString(), kCanvas);
    // Empty text has no character to name: location kNotFound, point size 0 and a zero-size frame.
    EXPECT_EQ(empty.selectedRange().location, ZGTextRange::kNotFound);
    EXPECT_EQ(empty.pointSizeAtSelection(), 0);
    EXPECT_EQ(empty.frame().size(), QSizeF(0, 0));
}

TEST(Text, EditingViewFollowsTheFrameAndIsLetGo)
{
    ZGText text(QStringLiteral("Edit me"), kCanvas);
    QCoreApplication::processEvents();
    FakeEditingView view;
    text.setLocked(true);
    text.setTyping(true);
    text.setSelected(true);
    text.beginEditing(&view);
    EXPECT_TRUE(text.isEditing());
    EXPECT_EQ(text.textView(), &view);
    EXPECT_TRUE(text.acceptsTypingFormat()) << "the guards start off";

    Posted changed(&ZGNotificationCenter::textChanged);
    // Asking whether a change may happen also posts textChanged once.
    EXPECT_TRUE(text.shouldChangeText());
    EXPECT_EQ(changed.texts.size(), 1);
    // The view follows the grown frame on "ZGTextDidProcessEditing".
    const QSizeF before = text.frame().size();
    Posted processed(&ZGNotificationCenter::textDidProcessEditing);
    appendText(text, QStringLiteral("\nmore"));
    QCoreApplication::processEvents();
    EXPECT_EQ(processed.texts.size(), 1);
    EXPECT_GT(text.frame().height(), before.height());

    // Once editing is under way, a further setTyping turns acceptsTypingFormat off.
    text.setTyping(true);
    EXPECT_FALSE(text.acceptsTypingFormat());
    // Finalizing tells the view once and clears editing and selection; the second call does
    // nothing, so endings stays 1.
    text.finalizeEditing();
    EXPECT_EQ(view.endings, 1);
    EXPECT_FALSE(text.isEditing());
    EXPECT_FALSE(text.isSelected());
    text.finalizeEditing();
    EXPECT_EQ(view.endings, 1);
}

TEST(Text, ContainsPointIgnoresRotationAndExcludesFarEdges)
{
    ZGText text(QStringLiteral("Hit"), kCanvas);
    text.setFrame(QRectF(10, 20, 100, 50));
    text.setAngle(1.0);
    // The frame (10, 20, 100, 50) is tested unrotated despite the angle and is half-open: x 110
    // and y 70 are the far edges and miss.
    EXPECT_TRUE(text.containsPoint(QPointF(10, 20)));
    EXPECT_TRUE(text.containsPoint(QPointF(109.9, 69.9)));
    EXPECT_FALSE(text.containsPoint(QPointF(110, 40)));
    EXPECT_FALSE(text.containsPoint(QPointF(50, 70)));
}

TEST(Text, UndoContentsReplaceTheWholeText)
{
    ZGText text(QStringLiteral("first"), kCanvas);
    ZGApplyTextFillColor(text.textStorage(), {0, 5}, Qt::red);
    const qreal pointSize = text.pointSizeAtSelection();
    const QTextDocumentFragment saved = text.undoContents();
    Posted will(&ZGNotificationCenter::textUndoContentsWillChange);
    Posted did(&ZGNotificationCenter::textUndoContentsDidChange);

    // A plain string takes the current formatting, so character 8 of the new text is red at the
    // old point size.
    text.setUndoContents(QStringLiteral("second text"));
    EXPECT_EQ(text.string(), QStringLiteral("second text"));
    EXPECT_EQ(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 8)).fill, QColor(Qt::red));
    EXPECT_EQ(ZGTextFormatAt(text.textStorage(), 8).fontPointSize(), pointSize);
    ZGApplyTextFillColor(text.textStorage(), {0, 11}, Qt::blue);
    // A saved fragment brings back its own text and formatting.
    text.setUndoContents(saved);
    EXPECT_EQ(text.string(), QStringLiteral("first"));
    EXPECT_EQ(ZGTextStyleOf(ZGTextFormatAt(text.textStorage(), 4)).fill, QColor(Qt::red));
    // Each setUndoContents posts one will and one did notification.
    EXPECT_EQ(will.texts.size(), 2);
    EXPECT_EQ(did.texts.size(), 2);
}

} // namespace
