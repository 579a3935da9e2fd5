#pragma once

#include "entity/base/goods_list_entity.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class GoodsInfoModel;
class GridEditorController;

// Adds a goods, copies a stored goods into a new one, or edits a stored goods: its basic fields,
// unit and prices, SKUs, opening stock, class, attributes, switches and shop data, each section
// drawn over the one editor model. A save that the server accepted closes the screen with the
// saved goods as the server answers it (or, when adding goods one after another, readies the next
// one); leaving without a save closes it with nothing. It keeps the keyboard focus among its own
// widgets (the price matrix gives it up when shown), so that Alt+S and Esc always reach it.
class GoodsEditPage : public InfoPageState, public FocusKeeper
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsEditPage";
    struct Args
    {
        // None: a new goods.
        std::optional<qint64> goodsId;
        // The opener lets the user go on with the next new goods after a save.
        bool isAdd = false;
        // Loads goodsId, then saves it as a new goods.
        bool isCopy = false;
        // The class a goods starts in.
        std::optional<qint64> classId;
        // The type handed to a new goods; none for an ordinary goods.
        std::optional<qint64> goodsType;
        // A model the opener has loaded already: the page edits it as it is and fetches nothing.
        // It stays the opener's and must outlive the page; none: the page keeps its own.
        GoodsInfoModel *infoModel = nullptr;
        // Reads "goodsId", "classId", "goodsType" (optional integers), "isAdd" and "isCopy"
        // (optional booleans) from a map; a model is handed over only through the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsEditPage(const Args &args);
    ~GoodsEditPage() override;

    // Opens the editor as a floating window; the saved goods, none when left unsaved.
    static QCoro::Task<std::optional<GoodsListData>> edit(Args args);

    // Puts a scanned code into the barcode field; loads the goods that has it when the user wants,
    // else, for an empty name and code, fills them from the public goods data.
    QCoro::Task<void> addGoodsFromBarcode(QString code);

    GoodsInfoModel &model() const;
    GridEditorController &priceController() const;
    GridEditorController &stockController() const;
    // The stored goods a save changes; none when it creates one.
    std::optional<qint64> currentGoodsId() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onCancelInfo() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFieldCard(bool isNew);
    QWidget *buildSwitchCard();
    void scan();
    // Closes the page when it is on top.
    void leave(const QVariant &result);

    struct Impl;
    std::unique_ptr<Impl> d;
};
