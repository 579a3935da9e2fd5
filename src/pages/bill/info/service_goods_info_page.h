#pragma once

#include "entity/base/goods_list_entity.h"
#include "util/result.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class GoodsInfoModel;
class GridEditorController;

// The editor of a service goods (goods type 1): its picture, code, name, comment and description,
// unit and prices (no purchase price level), class, attributes, status and online-shop data. A
// save the server accepts closes the screen with the saved goods (with its class and unit names
// and the default package's prices); leaving without a save closes it with nothing. It keeps the
// keyboard focus among its own widgets (the price matrix gives it up when shown), so that Alt+S
// and Esc always reach it.
class ServiceGoodsInfoPage : public InfoPageState, public FocusKeeper
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsInfoPage";
    struct Args
    {
        // None: a new service goods.
        std::optional<qint64> goodsId;
        // A model the opener has loaded already: the page edits it as it is and fetches nothing.
        // It stays the opener's and must outlive the page; none: the page keeps its own.
        GoodsInfoModel *infoModel = nullptr;
        // Reads "goodsId" (an optional integer); a model is handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ServiceGoodsInfoPage(const Args &args);
    ~ServiceGoodsInfoPage() override;

    // Opens the page as a floating window; the saved goods, none when left unsaved.
    static QCoro::Task<std::optional<GoodsListData>> edit(Args args);

    GoodsInfoModel &model() const;
    GridEditorController &priceController() const;
    // The goods to edit has loaded (at once for a new goods or a handed model).
    bool loaded() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onCancelInfo() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
