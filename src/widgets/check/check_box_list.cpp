#include "widgets/check/check_box_list.h"

#include "widgets/check/ex_check_box.h"
#include "widgets/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

CheckBoxList::CheckBoxList(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    if (m_params.selectedIndexes)
        m_selectIndexList = *m_params.selectedIndexes;
    else if (m_params.initialIndex)
        m_selectIndexList = {*m_params.initialIndex};

    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    if (m_params.height)
        row->setFixedHeight(int(*m_params.height));

    const QMargins itemPadding = m_params.itemPadding.value_or(QMargins());
    for (int i = 0; i < m_params.items.size(); ++i) {
        auto *label = new QLabel(m_params.items[i]);
        label->setFont(m_params.textStyle.font());
        ExCheckBox::Params box;
        box.style = ButtonInfoStyle::RIT;
        box.title = label;
        box.mainAxisAlignment = Qt::AlignHCenter;
        box.onChanged = [this, i](bool) { toggle(i); };
        box.borderColor = RGB::primary;
        if (m_params.boxSize)
            box.size = *m_params.boxSize;
        box.padding = m_params.itemPadding;
        box.tooltip = m_params.tooltips.value(i);
        auto *item = new ExCheckBox(std::move(box));
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(itemPadding);
        cellLayout->addWidget(item);
        rowLayout->addWidget(cell);
        m_items << item;
        m_labels << label;
    }
    rowLayout->addStretch();

    using namespace Layouting;
    auto *titleBox = new QWidget;
    if (m_params.title) {
        titleBox->setFixedWidth(int(m_params.titleWidth));
        Row{m_params.title}.attachTo(titleBox);
    } else {
        titleBox->setFixedWidth(0);
    }
    Row{titleBox, flex(1, row)}.attachTo(this);
    refresh();
}

QColor CheckBoxList::selectedColor() const
{
    return m_params.selectedColor.value_or(RGB::primary);
}

void CheckBoxList::showSelected(QList<int> indexes)
{
    m_selectIndexList = std::move(indexes);
    refresh();
}

void CheckBoxList::toggle(int index)
{
    if (m_params.multiple) {
        if (m_selectIndexList.contains(index))
            m_selectIndexList.removeOne(index);
        else
            m_selectIndexList.append(index);
        // Indexes handed in by the caller may repeat; after a change each is listed once.
        QList<int> once;
        for (int i : std::as_const(m_selectIndexList))
            if (!once.contains(i))
                once << i;
        m_selectIndexList = once;
    } else {
        // A press on the chosen item keeps it chosen.
        m_selectIndexList = {index};
    }
    if (m_params.onChanged)
        m_params.onChanged(m_selectIndexList);
    refresh();
}

void CheckBoxList::refresh()
{
    for (int i = 0; i < m_items.size(); ++i) {
        const bool chosen = m_selectIndexList.contains(i);
        m_items[i]->setValue(chosen);
        m_items[i]->box()->setCheckedColor(selectedColor());
        QPalette pal = m_labels[i]->palette();
        const QColor plain =
            m_params.textStyle.color.isValid() ? m_params.textStyle.color : currentTheme().components.textColor;
        pal.setColor(QPalette::WindowText, chosen ? selectedColor() : plain);
        m_labels[i]->setPalette(pal);
    }
}
