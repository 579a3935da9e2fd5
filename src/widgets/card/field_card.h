#pragma once

#include <QList>
#include <QWidget>

// The white (dark: grey) card an editor page's fields sit on.
class FieldCard : public QWidget
{
public:
    explicit FieldCard(QWidget *parent = nullptr);

    // A card holding rows one below the other, with the editor pages' margins.
    static FieldCard *column(const QList<QWidget *> &rows);
};
