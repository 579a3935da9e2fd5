/*
 * Builds a form row around one FSwitch, giving it colours from the theme and placing it after an
 * optional title of fixed width. The row keeps no value of its own: setValue goes straight to the
 * switch.
 */
#include "widgets/switch/item_switch.h"

#include "util/env.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/switch/f_switch.h"
#include "widgets/theme/theme.h"

QColor ItemSwitch::defaultOpenColor()
{
    return QColor::fromRgba(ENV::darkMode ? 0xFF7C4800 : 0xFFFBCE53);
}

ItemSwitch::ItemSwitch(Params params, QWidget *parent) : QWidget(parent)
{
    using namespace Layouting;
    const auto &general = currentTheme().general;
    FSwitch::Options options;
    options.openColor = params.openColor.value_or(defaultOpenColor());
    options.sliderColor = general.highlight;
    options.color = general.hint;
    m_switch = new FSwitch(params.switchHeight, std::move(params.onChanged), params.value, options);
    m_switch->setFixedWidth(int(params.switchWidth));

    const QMargins &p = params.padding;
    auto *row = new QHBoxLayout;
    if (params.title) {
        auto *titleBox = new QWidget;
        titleBox->setFixedWidth(int(params.titleWidth));
        Row{params.title}.attachTo(titleBox);
        row->addWidget(titleBox, 0, Qt::AlignVCenter);
    }
    // The stretch takes up the spare width, so the switch stays at the end of the row even when
    // there is no title box.
    row->addStretch();
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    Row{Margins{p.left(), p.top(), p.right(), p.bottom()}, row}.attachTo(this);
}

void ItemSwitch::setValue(bool value)
{
    m_switch->setValue(value);
}
