#pragma once

#include "entity/base/goods_list_entity.h"

#include <QWidget>

class GoodsImageWidget;
class GoodsTypeLabel;
class QLabel;
class SuperRichText;
class ExIconButton;

// The caption card of one goods in the online-shop goods lists: its type tag, code and name and
// whether it is listed in the shop; under them its picture, default price, stock in the default
// warehouse, remark, description, age and whether it is disabled; the owner's check box last.
class GoodsCaptionWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        GoodsListData goods;
        QWidget *checkBox = nullptr; // the card takes ownership
    };

    explicit GoodsCaptionWidget(Params params, QWidget *parent = nullptr);

    GoodsTypeLabel *typeLabel() const { return m_type; }
    SuperRichText *title() const { return m_title; }
    QLabel *shelfTag() const { return m_shelf; }
    // nullptr without a photo.
    GoodsImageWidget *picture() const { return m_picture; }
    // The grey lines under the title, top to bottom, without the age button.
    const QList<SuperRichText *> &infoLines() const { return m_lines; }
    // nullptr when the creation time cannot be read.
    ExIconButton *ageButton() const { return m_age; }

private:
    GoodsTypeLabel *m_type = nullptr;
    SuperRichText *m_title = nullptr;
    QLabel *m_shelf = nullptr;
    GoodsImageWidget *m_picture = nullptr;
    QList<SuperRichText *> m_lines;
    ExIconButton *m_age = nullptr;
};
