/*
 * Reads the style of the selected text overlay (font, fill colour, alignment, outline and shadow)
 * into the panel's controls, and writes control edits back both to the selected range of the
 * text's storage and to the in-place editor's typing format. Reading runs in updateTextUI and
 * updateShadowUI, triggered by selection changes, undo notifications and caret moves in the
 * watched editor. These run under an UpdatingUI guard that raises m_updatingUI and locks an
 * editing text, so controls set from code are not taken for edits. Each writer does nothing
 * without a selected text overlay. m_changingText separates caret moves caused by typing from
 * moves made by the user.
 */
#include "ZGTextViewController.h"

#include "ui_TextView.h"

#include "Controls/ZGNumericText.h"
#include "Controls/ZGSegmentedControl.h"
#include "Overlays/ZGOverlayManager.h"
#include "Overlays/ZGText.h"
#include "Overlays/ZGTextEditView.h"
#include "Platform/ZGNotificationCenter.h"
#include "Platform/ZGStrings.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

// Indexes the four shadow rows; the order must match shadowTriples and kShadowMaximum.
enum ShadowControl { Angle = 0, Offset = 1, Blur = 2, Opacity = 3 };
// Upper bound of each shadow control, by ShadowControl index; the lower bound is always 0.
constexpr int kShadowMaximum[] = {ZGShadowControls::kAngleMaximum, ZGShadowControls::kOffsetMaximum,
                                  ZGShadowControls::kBlurMaximum, ZGShadowControls::kOpacityMaximum};

// A small picture of lines set left, centred or right.
QIcon alignmentIcon(int segment)
{
    QPixmap picture(18, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(230, 230, 232), 2));
    const int widths[] = {16, 10, 14, 8};
    for (int line = 0; line < 4; ++line) {
        const int w = widths[line];
        const int x = segment == 0 ? 1 : segment == 1 ? (18 - w) / 2 : 17 - w;
        painter.drawLine(x, 1 + line * 4, x + w, 1 + line * 4);
    }
    return QIcon(picture);
}

Qt::Alignment alignmentOfSegment(int segment)
{
    // Segment 0 and any unknown segment both mean left.
    return segment == 1 ? Qt::AlignHCenter : segment == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

QString sizeText(double size)
{
    // Always two decimals, e.g. 72 gives "72.00" and 12.5 gives "12.50".
    return QString::asprintf("%.2f", size);
}

} // namespace

// Scope guard that saves the previous flag and restores it, so nested guards keep it raised:
// showShadowControls inside updateShadowUI restores true, and only the outer guard lowers it
// again.
class ZGTextViewController::UpdatingUI
{
public:
    explicit UpdatingUI(ZGTextViewController &panel)
        : m_panel(panel)
        , m_was(panel.m_updatingUI)
    {
        // Goes through setUpdatingUI so that a text being edited is locked as well.
        m_panel.setUpdatingUI(true);
    }
    ~UpdatingUI() { m_panel.setUpdatingUI(m_was); }

private:
    ZGTextViewController &m_panel;
    bool m_was;
};

ZGTextViewController::ZGTextViewController(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TextView>())
    , m_scAlignment(new ZGSegmentedControl(3))
{
    // Must come first: every later step reads the widgets it creates.
    ui->setupUi(this);
    setAutoFillBackground(true);
    m_scAlignment->setObjectName(QStringLiteral("scAlignment"));
    ui->alignmentLayout->addWidget(m_scAlignment);
    initControls();
    initFontFamily();
    connectControls();
    // Until a text is read, the size controls start at 72.
    ui->tfFontSize->setText(QString::number(72));
    ui->stFontSize->setValue(72);
    showShadowControls(ZGShadowControls{});
    updateStrokeEnabled();
    updateShadowEnabled();
    updateTextUI();
    updateShadowUI();
}

ZGTextViewController::~ZGTextViewController()
{
    // Closes any colour dialog still open from the three wells.
    hideColorPanel();
}

void ZGTextViewController::initControls()
{
    // The "text" property is set generically, so one table serves labels and check boxes alike.
    const std::pair<QWidget *, const char *> texts[] = {
        {ui->tfTextTip, "TextTip"},           {ui->lbFont, "TextFont"},
        {ui->lbFontSize, "TextFontSize"},     {ui->cbStroke, "TextOutline"},
        {ui->cbShadow, "TextShadow"},         {ui->lbShadowAngle, "TextShadowAngle"},
        {ui->lbShadowOffset, "TextShadowOffset"}, {ui->lbShadowBlur, "TextShadowBlur"},
        {ui->lbShadowOpacity, "TextShadowOpacity"}};
    for (const auto &[widget, key] : texts)
        widget->setProperty("text", ZGLocalizedString(key));
    const std::pair<QWidget *, const char *> tips[] = {
        {ui->pubFamily, "TextFontFamily"},     {ui->pubStyle, "TextFontStyle"},
        {ui->btFontPanel, "TextFontPanel"},    {ui->tfFontSize, "TextFontSize"},
        {ui->stFontSize, "TextFontSize"},      {ui->cwFontColor, "TextFillColor"},
        {m_scAlignment, "TextAlignment"},      {ui->cbStroke, "TextOutline"},
        {ui->cwStrokeColor, "TextOutlineColor"}, {ui->cbShadow, "TextShadow"},
        {ui->cwShadowColor, "TextShadowColor"}, {ui->slShadowAngle, "TextShadowAngleTip"},
        {ui->tfShadowAngle, "TextShadowAngleTip"}, {ui->stShadowAngle, "TextShadowAngleTip"},
        {ui->slShadowOffset, "TextShadowOffsetTip"}, {ui->tfShadowOffset, "TextShadowOffsetTip"},
        {ui->stShadowOffset, "TextShadowOffsetTip"}, {ui->slShadowBlur, "TextShadowBlurTip"},
        {ui->tfShadowBlur, "TextShadowBlurTip"},   {ui->stShadowBlur, "TextShadowBlurTip"},
        {ui->slShadowOpacity, "TextShadowOpacityTip"}, {ui->tfShadowOpacity, "TextShadowOpacityTip"},
        {ui->stShadowOpacity, "TextShadowOpacityTip"}};
    // Each control gets the same localized string as its tooltip and its accessible name.
    for (const auto &[widget, key] : tips) {
        widget->setToolTip(ZGLocalizedString(key));
        widget->setAccessibleName(ZGLocalizedString(key));
    }
    ui->btFontPanel->setText(QStringLiteral("…"));
    const char *alignments[] = {"TextAlignLeft", "TextAlignCenter", "TextAlignRight"};
    for (int i = 0; i < 3; ++i) {
        m_scAlignment->setIcon(i, alignmentIcon(i));
        m_scAlignment->setSegmentEnabled(i, true);
    }
    // The segmented control has one tooltip naming all three alignments in segment order.
    m_scAlignment->setToolTip(ZGLocalizedString("TextAlignment") + QStringLiteral(": ")
                              + ZGLocalizedString(alignments[0]) + QStringLiteral(", ")
                              + ZGLocalizedString(alignments[1]) + QStringLiteral(", ")
                              + ZGLocalizedString(alignments[2]));
    m_scAlignment->setSelectedSegment(0);
    ui->cwFontColor->setColor(Qt::white);
    ui->cwStrokeColor->setColor(Qt::black);
    ui->cwShadowColor->setColor(Qt::black);
    for (QSlider *slider : shadowTriples().sliders)
        slider->setFocusPolicy(Qt::StrongFocus);
}

void ZGTextViewController::connectControls()
{
    // activated is emitted only for the user's choices, so combos set from code when a text is
    // read do not write back.
    connect(ui->pubFamily, &QComboBox::activated, this, &ZGTextViewController::fontFamilyChanged);
    connect(ui->pubStyle, &QComboBox::activated, this, &ZGTextViewController::updateFont);
    connect(ui->stFontSize, &ZGStepper::stepped, this, [this](int value) {
        ui->tfFontSize->setText(QString::number(value));
        updateFont();
    });
    // textEdited, unlike textChanged, ignores setText, so rewriting the field from code does not
    // loop back here.
    connect(ui->tfFontSize, &QLineEdit::textEdited, this, &ZGTextViewController::fontSizeTextChanged);
    connect(ui->tfFontSize, &QLineEdit::editingFinished, this, &ZGTextViewController::fontSizeEditingFinished);
    connect(ui->btFontPanel, &QToolButton::clicked, this, &ZGTextViewController::fontPaneAction);
    connect(m_scAlignment, &ZGSegmentedControl::segmentClicked, this, &ZGTextViewController::textAlignmentChanged);
    connect(ui->cbStroke, &QCheckBox::clicked, this, [this] {
        updateStrokeEnabled();
        updateTextOutline();
    });
    connect(ui->cbShadow, &QCheckBox::clicked, this, [this] {
        updateShadowEnabled();
        updateShadow();
    });
    // Colour wells go through colorWellChanged, which drops changes while the panel is filling
    // itself or the editing text is locked.
    connect(ui->cwFontColor, &ZGColorWell::colorChanged, this,
            [this] { colorWellChanged(&ZGTextViewController::updateTextColor); });
    connect(ui->cwStrokeColor, &ZGColorWell::colorChanged, this,
            [this] { colorWellChanged(&ZGTextViewController::updateTextOutline); });
    connect(ui->cwShadowColor, &ZGColorWell::colorChanged, this,
            [this] { colorWellChanged(&ZGTextViewController::updateShadow); });

    const ShadowTriples triples = shadowTriples();
    QSlider *const *sliders = triples.sliders;
    QLineEdit *const *fields = triples.fields;
    ZGStepper *const *steppers = triples.steppers;
    for (int which = Angle; which <= Opacity; ++which) {
        // Moves by the user only: positions set from code are no edits.
        connect(sliders[which], &QSlider::valueChanged, this, [this, which](int value) {
            if (!m_updatingUI)
                shadowStepped(which, value, true);
        });
        // Steppers and fields reach the text without a m_updatingUI check; only slider moves are
        // filtered.
        connect(steppers[which], &ZGStepper::stepped, this,
                [this, which](int value) { shadowStepped(which, value, false); });
        connect(fields[which], &QLineEdit::textEdited, this,
                [this, which](const QString &text) { shadowTextChanged(which, text); });
    }

    ZGNotificationCenter &center = ZGNotificationCenter::defaultCenter();
    connect(&center, &ZGNotificationCenter::textChanged, this, &ZGTextViewController::textChangedNotification);
    // Undo and redo replace the whole text: its style may be another now.
    connect(&center, &ZGNotificationCenter::textUndoContentsDidChange, this, [this](ZGText *text) {
        if (text && text == currentText())
            updateTextUI();
    });
    // A new selection rereads both the text style and the shadow.
    connect(&ZGOverlayManager::overlayManager(), &ZGOverlayManager::selectionChanged, this, [this] {
        updateTextUI();
        updateShadowUI();
    });
    // The in-place editor takes the keyboard when it opens: its caret moves are watched from then on.
    connect(qApp, &QApplication::focusChanged, this, &ZGTextViewController::watchEditingView);
}

ZGText *ZGTextViewController::currentText() const
{
    // Only Text overlays count; the static_cast relies on that kind check.
    const std::shared_ptr<ZGOverlay> selected = ZGOverlayManager::overlayManager().selectedOverlay();
    return selected && selected->kind() == ZGOverlayKind::Text ? static_cast<ZGText *>(selected.get()) : nullptr;
}

QTextEdit *ZGTextViewController::editingView() const
{
    ZGText *text = currentText();
    // Null unless the text is being edited and its view is a ZGTextEditView.
    return text && text->isEditing() ? dynamic_cast<ZGTextEditView *>(text->textView()) : nullptr;
}

void ZGTextViewController::setUpdatingUI(bool updating)
{
    // The lock is set only on a text being edited and follows the flag both ways, so it is lifted
    // when the outer guard ends.
    m_updatingUI = updating;
    if (ZGText *text = currentText(); text && text->isEditing())
        text->setLocked(updating);
}

ZGTextViewController::ShadowTriples ZGTextViewController::shadowTriples() const
{
    // The row order Angle, Offset, Blur, Opacity matches ShadowControl, so one index picks the
    // same control in each array.
    return {{ui->slShadowAngle, ui->slShadowOffset, ui->slShadowBlur, ui->slShadowOpacity},
            {ui->tfShadowAngle, ui->tfShadowOffset, ui->tfShadowBlur, ui->tfShadowOpacity},
            {ui->stShadowAngle, ui->stShadowOffset, ui->stShadowBlur, ui->stShadowOpacity}};
}

// Reading the text into the panel.

void ZGTextViewController::initFontFamily()
{
    // The family list is taken once; updateFont checks it against the system again before writing.
    const QStringList families = QFontDatabase::families();
    ui->pubFamily->addItems(families);
    // When the application font's family is not in the list, findText gives -1: the combo shows
    // nothing and no styles are filled.
    const int system = ui->pubFamily->findText(QFontInfo(QApplication::font()).family());
    ui->pubFamily->setCurrentIndex(system);
    if (system >= 0)
        fillStyles(families.at(system));
}

void ZGTextViewController::fillStyles(const QString &family)
{
    ui->pubStyle->clear();
    ui->pubStyle->addItems(QFontDatabase::styles(family));
}

void ZGTextViewController::updateTextUI()
{
    UpdatingUI updating(*this);
    // Starts watching the editor's caret if editing has begun since the last call.
    watchEditingView();
    ZGText *text = currentText();
    ui->contentView->setVisible(text != nullptr);
    ui->tfTextTip->setVisible(text == nullptr);
    if (!text)
        return;
    const ZGTextRange range = text->selectedRange();
    // Without a selection location, the controls keep the values they had.
    if (range.location == ZGTextRange::kNotFound)
        return;
    const QTextDocument &document = text->textStorage();
    // The style is read at the selection's first character only; a mixed selection shows that
    // character's style.
    const QTextCharFormat format = ZGTextFormatAt(document, range.location);
    m_font = format.font();
    // A point size is taken only when the format sets one; otherwise the font keeps its own size.
    if (format.fontPointSize() > 0)
        m_font.setPointSizeF(format.fontPointSize());
    updateFontUI();
    const ZGTextStyle style = ZGTextStyleOf(format);
    // A format without a foreground brush is shown as black.
    QColor fill = format.hasProperty(QTextFormat::ForegroundBrush) ? style.fill : QColor(Qt::black);
    ui->cwFontColor->setColor(fill);
    const Qt::Alignment alignment = ZGTextAlignmentAt(document, range.location);
    // Right is tested before centre, so a value with both bits maps to segment 2.
    m_scAlignment->setSelectedSegment(alignment & Qt::AlignRight ? 2 : alignment & Qt::AlignHCenter ? 1 : 0);
    updateAlignmentImage();
    // Any non-zero stroke width counts as outlined (updateTextOutline writes -3); an invalid
    // stroke colour is shown as white.
    const bool outlined = style.strokeWidth != 0;
    ui->cbStroke->setChecked(outlined);
    ui->cwStrokeColor->setEnabled(outlined);
    if (outlined)
        ui->cwStrokeColor->setColor(style.stroke.isValid() ? style.stroke : QColor(Qt::white));
}

void ZGTextViewController::updateFontUI()
{
    // Asked for by name, a family may come as another (Helvetica as Nimbus Sans): show what draws.
    const QString family = QFontInfo(m_font).family();
    const int familyIndex = ui->pubFamily->findText(family);
    ui->pubFamily->setCurrentIndex(familyIndex);
    fillStyles(family);
    const QString style = QFontDatabase::styleString(m_font);
    // Exact match of the style name; when several items match, the last one wins, and when none
    // does the combo shows nothing (-1).
    int styleIndex = -1;
    for (int i = 0; i < ui->pubStyle->count(); ++i)
        if (ui->pubStyle->itemText(i) == style)
            styleIndex = i;
    ui->pubStyle->setCurrentIndex(styleIndex);
    // A font without a positive point size (e.g. one sized in pixels) shows 12.
    const double size = m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 12.0;
    ui->tfFontSize->setText(sizeText(size));
    // The stepper takes the whole part: 12.5 shows "12.50" in the field and 12 in the stepper.
    ui->stFontSize->setValue(int(size));
}

void ZGTextViewController::updateShadowUI()
{
    UpdatingUI updating(*this);
    ZGText *text = currentText();
    if (!text)
        return;
    // Without a shadow object, the shadow controls keep their previous values.
    ui->cbShadow->setChecked(text->isShadowEnabled());
    updateShadowEnabled();
    if (const std::shared_ptr<ZGShadow> shadow = text->shadow())
        showShadowControls(ZGShadowControls::fromShadow(*shadow));
}

void ZGTextViewController::showShadowControls(const ZGShadowControls &controls)
{
    // Guarded so the slider valueChanged handlers ignore these code-set moves.
    UpdatingUI updating(*this);
    const int values[] = {controls.angle, controls.offset, controls.blur, controls.opacity};
    const ShadowTriples triples = shadowTriples();
    QSlider *const *sliders = triples.sliders;
    QLineEdit *const *fields = triples.fields;
    ZGStepper *const *steppers = triples.steppers;
    for (int which = Angle; which <= Opacity; ++which) {
        // Out-of-range values are clamped, e.g. a negative blur shows 0.
        const int value = std::clamp(values[which], 0, kShadowMaximum[which]);
        sliders[which]->setValue(value);
        steppers[which]->setValue(value);
        fields[which]->setText(QString::number(value));
    }
    ui->cwShadowColor->setColor(controls.color);
}

// The sliders are read as the source, since every edit sets the slider, field and stepper of a row
// to the same value.
ZGShadowControls ZGTextViewController::shadowControls() const
{
    ZGShadowControls controls;
    controls.angle = ui->slShadowAngle->value();
    controls.offset = ui->slShadowOffset->value();
    controls.blur = ui->slShadowBlur->value();
    controls.opacity = ui->slShadowOpacity->value();
    controls.color = ui->cwShadowColor->color();
    return controls;
}

void ZGTextViewController::updateAlignmentImage()
{
    // Only repaints the control; the segment icons themselves never change.
    m_scAlignment->update();
}

void ZGTextViewController::updateShadowEnabled()
{
    const bool on = ui->cbShadow->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui->cwShadowColor, ui->slShadowAngle, ui->tfShadowAngle, ui->stShadowAngle, ui->slShadowOffset,
             ui->tfShadowOffset, ui->stShadowOffset, ui->slShadowBlur, ui->tfShadowBlur, ui->stShadowBlur,
             ui->slShadowOpacity, ui->tfShadowOpacity, ui->stShadowOpacity})
        control->setEnabled(on);
}

void ZGTextViewController::updateStrokeEnabled()
{
    ui->cwStrokeColor->setEnabled(ui->cbStroke->isChecked());
}

// Writing the panel into the text.

void ZGTextViewController::applyTypingChange(const std::function<void(QTextCharFormat &)> &change)
{
    // Watching first ensures the editor found next also reports its caret moves.
    watchEditingView();
    auto *view = dynamic_cast<ZGTextEditView *>(editingView());
    // Without an editor, only the stored text changes.
    if (!view)
        return;
    QTextCharFormat format = view->currentCharFormat();
    change(format);
    // The next characters typed take this format, not only the existing selection.
    view->installTypingFormat(format);
}

void ZGTextViewController::fontFamilyChanged()
{
    const QString family = ui->pubFamily->currentText();
    fillStyles(family);
    // The face the text has when the new family offers it (Bold stays bold), else its
    // upright regular face, else the first.
    const QStringList styles = QFontDatabase::styles(family);
    // Keeps the text's face when the new family has it, e.g. Bold stays Bold; otherwise the first
    // regular-weight upright face; if there is none, index 0 through std::max.
    qsizetype face = styles.indexOf(QFontDatabase::styleString(m_font));
    for (qsizetype i = 0; face < 0 && i < styles.size(); ++i)
        if (QFontDatabase::weight(family, styles.at(i)) == QFont::Normal && !QFontDatabase::italic(family, styles.at(i)))
            face = i;
    ui->pubStyle->setCurrentIndex(int(std::max<qsizetype>(face, 0)));
    updateFont();
}

void ZGTextViewController::updateFont()
{
    ZGText *text = currentText();
    if (!text)
        return;
    const QString family = ui->pubFamily->currentText();
    // A family that left the system since the list was made is not written.
    if (family.isEmpty() || !QFontDatabase::families().contains(family))
        return;
    const QStringList styles = QFontDatabase::styles(family);
    // With no style chosen (-1) the first style is used; an index past the current list gives an
    // empty style.
    const int styleIndex = std::max(ui->pubStyle->currentIndex(), 0);
    const QString style = styleIndex < styles.size() ? styles.at(styleIndex) : QString();
    // The field is parsed as a double and clamped to the allowed size range before building the
    // font.
    const double size = std::clamp(ZGDoubleValueOfText(ui->tfFontSize->text()), double(kFontSizeMinimum),
                                   double(kFontSizeMaximum));
    // QFontDatabase::font takes a whole point size; the exact size is set afterwards, so 12.5 is
    // built at 12 and then set to 12.5.
    QFont font = QFontDatabase::font(family, style, int(size));
    font.setPointSizeF(size);
    m_font = font;
    ZGApplyTextFont(text->textStorage(), text->selectedRange(), font);
    applyTypingChange([&font](QTextCharFormat &format) {
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        ZGSetTextStyle(format, ZGTextStyleOf(format));
    });
}

void ZGTextViewController::updateTextColor()
{
    ZGText *text = currentText();
    if (!text)
        return;
    const QColor color = ui->cwFontColor->color();
    ZGApplyTextFillColor(text->textStorage(), text->selectedRange(), color);
    applyTypingChange([&color](QTextCharFormat &format) {
        ZGTextStyle style = ZGTextStyleOf(format);
        style.fill = color;
        ZGSetTextStyle(format, style);
    });
}

void ZGTextViewController::updateTextOutline()
{
    ZGText *text = currentText();
    if (!text)
        return;
    const QColor color = ui->cwStrokeColor->color();
    const ZGTextRange range = text->selectedRange();
    // The outline is width -3 when checked and 0 when not; the colour is written either way, and
    // typing takes only the colour.
    ZGApplyTextStrokeWidth(text->textStorage(), range, ui->cbStroke->isChecked() ? -3.0 : 0.0);
    ZGApplyTextStrokeColor(text->textStorage(), range, color);
    applyTypingChange([&color](QTextCharFormat &format) {
        ZGTextStyle style = ZGTextStyleOf(format);
        style.stroke = color;
        ZGSetTextStyle(format, style);
    });
}

void ZGTextViewController::textAlignmentChanged(int segment)
{
    // Alignment is written to the stored range only, not to the typing format.
    if (ZGText *text = currentText())
        ZGApplyTextAlignment(text->textStorage(), text->selectedRange(), alignmentOfSegment(segment));
    updateAlignmentImage();
}

void ZGTextViewController::updateShadow()
{
    ZGText *text = currentText();
    if (!text)
        return;
    // Checking builds a new shadow from the controls; unchecking only clears the flag and keeps
    // the text's shadow object.
    if (ui->cbShadow->isChecked()) {
        text->setShadowEnabled(true);
        text->setShadow(std::make_shared<ZGShadow>(shadowControls().shadow()));
    } else {
        text->setShadowEnabled(false);
    }
}

// Controls.

void ZGTextViewController::fontSizeTextChanged(const QString &text)
{
    // While typing, the field is rewritten at once with the clamped whole number, so a value
    // beyond the range shows the limit.
    const qint64 size = std::clamp<qint64>(ZGIntegerValueOfText(text), kFontSizeMinimum, kFontSizeMaximum);
    ui->tfFontSize->setText(QString::number(size));
    ui->stFontSize->setValue(int(size));
    updateFont();
}

void ZGTextViewController::fontSizeEditingFinished()
{
    // On finishing, a fractional size is kept; an unparsable or infinite value falls back to the
    // minimum.
    const double value = ZGDoubleValueOfText(ui->tfFontSize->text());
    const double size = std::isfinite(value) ? std::clamp(value, double(kFontSizeMinimum), double(kFontSizeMaximum))
                                             : double(kFontSizeMinimum);
    ui->tfFontSize->setText(sizeText(size));
    ui->stFontSize->setValue(int(size));
    updateFont();
    // Gives the keyboard back to the in-place editor so typing goes on.
    if (QTextEdit *view = editingView())
        view->setFocus();
}

void ZGTextViewController::shadowTextChanged(int which, const QString &text)
{
    const ShadowTriples triples = shadowTriples();
    QSlider *const *sliders = triples.sliders;
    QLineEdit *const *fields = triples.fields;
    ZGStepper *const *steppers = triples.steppers;
    const int value = int(std::clamp<qint64>(ZGIntegerValueOfText(text), 0, kShadowMaximum[which]));
    {
        // The guard ends before updateShadow, so the text is unlocked again when the shadow is
        // written.
        UpdatingUI updating(*this);
        fields[which]->setText(QString::number(value));
        sliders[which]->setValue(value);
        steppers[which]->setValue(value);
    }
    updateShadow();
}

void ZGTextViewController::shadowStepped(int which, int value, bool fromSlider)
{
    const ShadowTriples triples = shadowTriples();
    QSlider *const *sliders = triples.sliders;
    QLineEdit *const *fields = triples.fields;
    ZGStepper *const *steppers = triples.steppers;
    // Only stepper moves of the angle are wrapped; the slider already stays within its own range.
    if (which == Angle && !fromSlider)
        value = ZGWrapPanelAngle(value);
    {
        UpdatingUI updating(*this);
        steppers[which]->setValue(value);
        // A slider move already set the slider, so only the stepper and the field follow it.
        if (!fromSlider)
            sliders[which]->setValue(value);
        // The field shows the stepper's value as it reads after being set, not the raw value
        // passed in.
        fields[which]->setText(QString::number(steppers[which]->value()));
    }
    updateShadow();
}

void ZGTextViewController::colorWellChanged(void (ZGTextViewController::*update)())
{
    ZGText *text = currentText();
    // Changes made while the panel fills itself, or while the editing text is locked, are not
    // written.
    if (m_updatingUI || (text && text->isEditing() && text->isLocked()))
        return;
    (this->*update)();
}

void ZGTextViewController::fontPaneAction()
{
    // Opened without blocking and deleted when closed; a chosen font reaches changeFont.
    auto *dialog = new QFontDialog(m_font, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("fontPanel"));
    connect(dialog, &QFontDialog::fontSelected, this, &ZGTextViewController::changeFont);
    dialog->open();
}

void ZGTextViewController::changeFont(const QFont &font)
{
    m_font = font;
    {
        UpdatingUI updating(*this);
        // The controls show the dialog's font under the guard; updateFont then rebuilds the font
        // from family, style and size and writes that.
        updateFontUI();
    }
    updateFont();
}

// Typing.

void ZGTextViewController::textChangedNotification(ZGText *text)
{
    if (!text || text != currentText())
        return;
    watchEditingView();
    // Marks the caret move that follows this text change as caused by typing, so
    // textViewDidChangeSelection does not end typing.
    m_changingText = true;
    text->setTyping(true);
    hideColorPanel();
}

void ZGTextViewController::watchEditingView()
{
    QTextEdit *view = editingView();
    // Each editor view is connected once; m_watchedView remembers the view last connected.
    if (!view || view == m_watchedView)
        return;
    m_watchedView = view;
    connect(view, &QTextEdit::cursorPositionChanged, this, &ZGTextViewController::textViewDidChangeSelection);
}

void ZGTextViewController::textViewDidChangeSelection()
{
    // The first caret move after a text change is consumed; any other move ends typing and rereads
    // the style at the new caret.
    if (m_changingText) {
        m_changingText = false;
    } else if (ZGText *text = currentText()) {
        text->setTyping(false);
        updateTextUI();
    }
    hideColorPanel();
}

void ZGTextViewController::hideColorPanel()
{
    // Only dialogs that are open are closed; wells without one are skipped.
    for (ZGColorWell *well : {ui->cwFontColor, ui->cwStrokeColor, ui->cwShadowColor})
        if (QColorDialog *dialog = well->colorDialog())
            dialog->close();
}
