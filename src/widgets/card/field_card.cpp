/*
 * Fills a plain widget with the page's card colour, read once at construction.
 */
#include "widgets/card/field_card.h"

#include "widgets/theme/theme.h"

#include <QPalette>
#include <QVBoxLayout>

FieldCard::FieldCard(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    setPalette(pal);
}

// The layout makes the rows children of the card, which then owns them; the card itself has no
// parent yet.
FieldCard *FieldCard::column(const QList<QWidget *> &rows)
{
    auto *card = new FieldCard;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(15, 5, 15, 5);
    column->setSpacing(4);
    for (QWidget *w : rows)
        column->addWidget(w);
    return card;
}
