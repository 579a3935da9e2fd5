#pragma once

#include "entity/base/goods_list_entity.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Edits one goods record, or creates a new one in a given class. A save that the server accepted
// closes the screen with the saved goods as the server answers it; leaving without a save closes
// it with nothing. It keeps the keyboard focus among its own widgets (the price matrix gives it
// up when shown), so that Alt+S and Esc always reach it.
class GoodsEditPage : public InfoPageState, public FocusKeeper
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsEditPage";
    struct Args
    {
        // None: a new goods.
        std::optional<qint64> goodsId;
        // The class a new goods starts in.
        std::optional<qint64> classId;
        // Reads "goodsId" and "classId" (both optional integers).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsEditPage(const Args &args);
    ~GoodsEditPage() override;

    // Opens the editor as a floating window; the saved goods, none when left unsaved.
    static QCoro::Task<std::optional<GoodsListData>> edit(std::optional<qint64> goodsId,
                                                         std::optional<qint64> classId = std::nullopt);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
