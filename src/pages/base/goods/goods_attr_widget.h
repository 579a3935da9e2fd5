#pragma once

#include "entity/base/attr_type_entity.h"
#include "model/goods_info_model.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExButton;
class ExIconButton;
class QVBoxLayout;

// The goods' attribute values, one row per attribute type of the firm.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsAttrWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNameWidth = 70;
    static constexpr int kAddGlyph = 0xE6E0;

    explicit GoodsAttrWidget(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsAttrWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();

    // What the section shows now: per type of the firm, in order, its name and its values button.
    const QList<ExButton *> &nameButtons() const { return m_names; }
    const QList<ExIconButton *> &valueButtons() const { return m_values; }
    ExIconButton *addButton() const { return m_add; }

private:
    QCoro::Task<void> renameType(qint64 typeId);
    QCoro::Task<void> chooseValues(qint64 typeId);
    QCoro::Task<void> addType();
    QWidget *buildRow(const AttrTypeData &type);

    GoodsInfoModel &m_model;
    QVBoxLayout *m_column = nullptr;
    QList<ExButton *> m_names;
    QList<ExIconButton *> m_values;
    ExIconButton *m_add = nullptr;
};
