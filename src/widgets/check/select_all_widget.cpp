/*
 * Joins a bare check box and a small text column into one select-all control with a single onTap.
 * The box handles its own presses, while presses on the column fall through to this widget and are
 * matched against the column's rectangle on release. The shown state comes back from the parent
 * through setChecked and setCount, and a changed count replaces the whole column.
 */
#include "widgets/check/select_all_widget.h"

#include "util/translate.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/layout/flex_list.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

QLabel *smallText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(sysFont(13));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

SelectAllWidget::SelectAllWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    ExCheckBox::Params box;
    box.style = ButtonInfoStyle::RIT;
    box.mainAxisAlignment = Qt::AlignHCenter;
    box.value = m_params.checked;
    // The new value is not passed on: the list decides what select-all means.
    box.onChanged = [this](bool) {
        // By now the box has already flipped its own display, so a parent that decides otherwise
        // must call setChecked.
        if (m_params.onTap)
            m_params.onTap();
    };
    m_box = new ExCheckBox(std::move(box));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    buildColumn();
    setCursor(Qt::PointingHandCursor);
}

// Runs once from the constructor, after the row is installed as the layout, and again for each new
// count. Labels obtained earlier from countLabel() or allLabel() are then no longer the ones
// shown.
void SelectAllWidget::buildColumn()
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (m_column) {
        row->removeWidget(m_column);
        m_column->deleteLater();
    }
    // A count of zero or below leaves m_count null, and the column then holds the "全选" text alone.
    m_count = m_params.count >= 1 ? smallText(QString::number(m_params.count)) : nullptr;
    m_all = smallText(tt(QStringLiteral("全选")));
    FlexList::Params column;
    column.axis = FlexAxis::column;
    column.mainAxisAlignment = MainAxisAlignment::center;
    if (m_count)
        column.children << m_count;
    column.children << m_all;
    m_column = new FlexList(std::move(column));
    // The column is one tap target, taken by this widget.
    m_column->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_column, 0, Qt::AlignVCenter);
}

void SelectAllWidget::setChecked(bool checked)
{
    m_params.checked = checked;
    m_box->setValue(checked);
}

void SelectAllWidget::setCount(int count)
{
    if (count == m_params.count)
        return;
    m_params.count = count;
    buildColumn();
}

void SelectAllWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void SelectAllWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_column->geometry().contains(event->position().toPoint()))
        return;
    // Unlike a press on the box, this leaves the tick as it is until the parent calls setChecked.
    if (m_params.onTap)
        m_params.onTap();
}
