#pragma once

#include <QWidget>

class LabelCard;

// The small outlined tag of a goods type in the type's colour; plain goods, and a type without
// a tag, take no room at all.
class GoodsTypeLabel : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        qint64 type = 0;
    };

    explicit GoodsTypeLabel(Params params, QWidget *parent = nullptr);

    // nullptr when the type has no tag.
    LabelCard *card() const { return m_card; }

private:
    LabelCard *m_card = nullptr;
};
