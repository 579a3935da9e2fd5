#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/batch_edit_page.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The batch edit's 属性 page: colours, sizes and attribute values.
//
// The choices are collected in an editor model of the page's own, tied to no goods, so that the
// goods editor's SKU picker works here unchanged. Nothing reaches the goods before the save; a
// value added in an attribute sheet is saved to the firm's values at once.
class BatchEditAttr : public BatchEditPage
{
    Q_OBJECT
public:
    static constexpr int kAttrPageSize = 50;

    explicit BatchEditAttr(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditAttr() override;

    // The choices as they stand.
    const GoodsInfoModel &infoModel() const { return m_info; }
    // What a save sends: "id_list", "edit_all", then each of "goods_attr", "color_list",
    // "std_color_list", "size_list" and "std_size_list" that is not empty.
    Json saveBody() const;

protected:
    QCoro::Task<void> loadData() override;
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QWidget *buildSkuItem(const SkuType &type);
    QWidget *buildAttrItem(const AttrTypeData &type);
    QCoro::Task<void> chooseSku(SkuType type);
    QCoro::Task<void> chooseAttr(AttrTypeData type);
    // One page of the values offered for a type, kept in the model's cache of the type.
    QCoro::Task<std::optional<QList<AttrData>>> loadAttrPage(qint64 typeId, int page, QString search);
    // Asks for and saves a new value of the type: the new value alone, or nothing.
    QCoro::Task<QList<AttrData>> addAttrValue(AttrTypeData type);
    QCoro::Task<void> save();

    GoodsInfoModel m_info;
    LifeGuard m_life;
};
