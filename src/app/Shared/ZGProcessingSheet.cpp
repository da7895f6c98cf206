/*
 * A window-modal sheet holding a title label, a progress bar and a cancel button, stacked top to
 * bottom, with the button pushed to the right. Pressing the button emits cancelRequested. setTitle
 * keeps the full title in the label's tooltip, which title() reads back, and shows a middle-cut
 * copy. begin opens the sheet and sets a busy range on the bar, and end restores the still range
 * and hides it. Escape or closing goes through reject, which only emits cancelRequested and leaves
 * the sheet up.
 */
#include "ZGProcessingSheet.h"

#include "Platform/ZGStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ZGProcessingSheet::ZGProcessingSheet(QWidget *window)
    : QDialog(window, Qt::Sheet)
    , m_processIndicator(new QProgressBar(this))
    , m_tfProcessTitle(new QLabel(this))
    , m_btCancelProcess(new QPushButton(ZGLocalizedString("Cancel"), this))
{
    setObjectName(QStringLiteral("processingWindow"));
    setWindowModality(Qt::WindowModal);
    m_processIndicator->setObjectName(QStringLiteral("processIndicator"));
    m_tfProcessTitle->setObjectName(QStringLiteral("tfProcessTitle"));
    m_btCancelProcess->setObjectName(QStringLiteral("btCancelProcess"));
    m_processIndicator->setTextVisible(false);
    // A non-empty range shows a still bar; begin swaps in the empty range and end restores this
    // one.
    m_processIndicator->setRange(0, 1);
    // Long paths are cut in the middle rather than widening the sheet.
    m_tfProcessTitle->setMinimumWidth(360);
    m_tfProcessTitle->setWordWrap(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btCancelProcess);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tfProcessTitle);
    layout->addWidget(m_processIndicator);
    layout->addLayout(buttons);

    connect(m_btCancelProcess, &QPushButton::clicked, this, &ZGProcessingSheet::cancelRequested);
}

void ZGProcessingSheet::setTitle(const QString &title)
{
    // The tooltip holds the full title, because the label text may be cut.
    m_tfProcessTitle->setToolTip(title);
    // Elides to the label's minimum width, not its current width. For example, a path wider than
    // 360 pixels keeps its start and its end around an ellipsis.
    m_tfProcessTitle->setText(
        m_tfProcessTitle->fontMetrics().elidedText(title, Qt::ElideMiddle, m_tfProcessTitle->minimumWidth()));
}

QString ZGProcessingSheet::title() const
{
    return m_tfProcessTitle->toolTip();
}

void ZGProcessingSheet::setCanCancel(bool canCancel)
{
    m_btCancelProcess->setVisible(canCancel);
}

bool ZGProcessingSheet::canCancel() const
{
    // isHidden reports the button's own setting, even while the sheet itself is not shown.
    return !m_btCancelProcess->isHidden();
}

void ZGProcessingSheet::begin()
{
    // A second begin while shown only restarts the spinner.
    if (!isVisible())
        open();
    // An empty range makes the bar spin.
    m_processIndicator->setRange(0, 0);
}

void ZGProcessingSheet::end()
{
    m_processIndicator->setRange(0, 1);
    hide();
}

void ZGProcessingSheet::reject()
{
    // QDialog::reject is not called, so Escape never hides the sheet; the owner answers
    // cancelRequested and calls end.
    if (canCancel())
        emit cancelRequested();
}
