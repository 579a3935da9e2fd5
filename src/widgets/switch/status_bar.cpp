/*
 * Lays out a settings row and keeps the switch, the caption and the extra content under the row in
 * step with one status. A toggle by the user arrives through the switch's callback, which stores
 * the status, refreshes the row and then tells the owner. A change by the owner comes in through
 * setStatus, which also moves the switch. Both go through showStatus, which works from m_status
 * alone.
 */
#include "widgets/switch/status_bar.h"

#include "util/translate.h"
#include "widgets/layout/flex_list.h"
#include "widgets/switch/f_switch.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

TextStyle offCaptionStyle()
{
    return TextStyle{13, QFont::Normal, QColor::fromRgba(0xFF9E9E9E)};
}

} // namespace

StatusBar::StatusBar(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_status = m_params.status;

    auto *row = new QWidget;
    row->setMinimumHeight(kMinRowHeight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(m_params.padding);
    rowLayout->setSpacing(0);
    auto *titleBox = new QWidget;
    titleBox->setFixedWidth(int(m_params.titleWidth));
    auto *titleLayout = new QHBoxLayout(titleBox);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    if (m_params.title)
        titleLayout->addWidget(m_params.title);
    rowLayout->addWidget(titleBox);

    QWidget *captionCell = nullptr;
    if (m_params.captions) {
        m_caption = new QLabel;
        captionCell = m_caption;
    } else {
        captionCell = m_params.captionWidget ? m_params.captionWidget : new QWidget;
    }
    FSwitch::Options options;
    options.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_switch = new FSwitch(
        kSwitchHeight,
        [this](bool on) {
            // The status and the row are brought up to date first, so an owner that reads status()
            // in its callback gets the new value.
            m_status = on;
            showStatus();
            if (m_params.onChanged)
                m_params.onChanged(on);
        },
        m_status, options);
    FlexList::Params flex;
    flex.children = {captionCell, m_switch};
    flex.flexes = {3, 1};
    rowLayout->addWidget(new FlexList(std::move(flex)), 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(row);
    if (m_params.expandedChild)
        column->addWidget(m_params.expandedChild);
    // Called once everything is in place, so a row that starts off has its extra content hidden
    // from the beginning.
    showStatus();
}

void StatusBar::setStatus(bool status)
{
    m_status = status;
    m_switch->setValue(status);
    showStatus();
}

void StatusBar::showStatus()
{
    if (m_caption) {
        const QStringList &captions = *m_params.captions;
        // The off caption is at index 0 and the on caption at 1; value() gives an empty string for
        // an index the list does not have.
        m_caption->setText(tt(captions.value(m_status ? 1 : 0)));
        const TextStyle style = m_status ? TST::normalPrimaryBold() : offCaptionStyle();
        m_caption->setFont(style.font());
        QPalette pal = m_caption->palette();
        pal.setColor(QPalette::WindowText, style.color);
        m_caption->setPalette(pal);
    }
    // Switching off hides the extra content at once.
    if (m_params.expandedChild)
        m_params.expandedChild->setVisible(m_status);
}
