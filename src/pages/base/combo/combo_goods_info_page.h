#pragma once

#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/base/img_data.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Edits one combo, or creates a new one. A save that the server accepted closes the screen with
// the saved combo; leaving without a save closes it with nothing.
class ComboGoodsInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ComboGoodsInfoPage";
    struct Args
    {
        // None: a new combo.
        std::optional<GoodsComboData> combo;
        // Reads "combo" (a combo record as JSON, or none).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ComboGoodsInfoPage(const Args &args);
    ~ComboGoodsInfoPage() override;

    // Opens the editor as a floating window; the saved combo, none when left unsaved.
    static QCoro::Task<std::optional<GoodsComboData>> edit(std::optional<GoodsComboData> combo,
                                                           ToOptions options = {});

    // The member lines and the picture slot as edited now.
    const QList<ComboGoodsDetailData> &lines() const;
    const ImgData &photo() const;
    // A save is on its way (its picture stored, its record sent or its old picture deleted).
    bool saving() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
