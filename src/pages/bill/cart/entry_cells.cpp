#include "pages/bill/cart/entry_cells.h"

#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

QWidget *entryCells(QWidget *left, QWidget *middle, QWidget *right, const EntryCellsOptions &options)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(options.padding, 0, options.padding, 0);
    row->setSpacing(6);
    QWidget *cells[] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
        QWidget *cell = cells[i] ? cells[i] : new QWidget;
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(cell, options.factors[i]);
    }
    if (options.fixedHeight)
        host->setFixedHeight(options.height);
    else if (options.height > 0)
        host->setMinimumHeight(options.height);
    return host;
}

QLabel *entryHeaderLabel(const QString &text, qreal size, const QColor &color, Qt::Alignment align)
{
    QLabel *label = plainLabel(text, size, color);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}
