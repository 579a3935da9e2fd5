/*
 * Builds a row from a column of texts and an optional trailing widget.
 */
#include "widgets/card/ex_tile.h"

#include "widgets/button/ex_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ExTile::ExTile(Params params, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(params.padding);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->setContentsMargins(0, 0, 0, 0);
    m_title = buttonLabel(params.title, params.titleStyle.value_or(currentTheme().text.bodyMedium));
    texts->addWidget(m_title, 0, Qt::AlignLeft);
    // Without a subtitle no label is made, and subTitleLabel() returns null.
    if (!params.subTitle.isEmpty()) {
        m_subTitle = buttonLabel(params.subTitle, TextStyle{11, QFont::Normal, QColor::fromRgba(0xFFA5A5A5)});
        texts->addWidget(m_subTitle, 0, Qt::AlignLeft);
    }
    // The stretch of 1 against 0 for the trailing widget gives the spare width to the texts and
    // keeps the trailing widget at the right edge.
    row->addLayout(texts, 1);
    if (params.trailing)
        row->addWidget(params.trailing, 0, Qt::AlignVCenter);
}
