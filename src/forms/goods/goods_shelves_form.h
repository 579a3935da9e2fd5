#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class GoodsListModel;

// The dialog that puts the list's checked goods on the online shop's shelves: which customers may
// see them (all, or those of chosen price levels) and the minimum order quantity.
class GoodsShelvesForm : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsShelvesForm(GoodsListModel &model, QWidget *parent = nullptr);
    ~GoodsShelvesForm() override;

    // Shows the dialog over the window for model's checked goods: true when the request succeeded
    // (the checked records then carry the new shelving values), false when it failed, none when
    // the user gave up.
    static QCoro::Task<std::optional<bool>> show(GoodsListModel &model);

private:
    GoodsListModel &m_model;
};
