#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class ItemEditor;
class SelectFullWidthImage;

// The display information of the firm's online shop: name, phone, picture, profile and address,
// which the shop's introduction widget shows. Opened with the designer's row of that widget, the
// save changes that row; without one it only changes the shop's record.
class MallShopInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallShopInfoPage";
    using Args = NoRouteArgs;
    explicit MallShopInfoPage(std::optional<MallHomeData> row = std::nullopt);

    enum Field
    {
        Name,
        Tel,
        Profile,
        Address
    };
    ItemEditor *field(Field f) const { return m_fields[f]; }
    SelectFullWidthImage *pictureSlot() const { return m_pictureSlot; }
    const ImgData &picture() const { return m_picture; }
    // The shop record has been asked for and, when there was one, shown.
    bool loaded() const { return m_loaded; }
    // A save is on its way (its picture stored, the shop sent or the old picture deleted).
    bool saving() const { return m_saving; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    std::optional<MallHomeData> m_row;
    MallShopData m_shop;
    ImgData m_picture;
    // The typed texts, kept apart from the fields so that a rebuild keeps them.
    std::array<QString, 4> m_texts;
    std::array<ItemEditor *, 4> m_fields{};
    SelectFullWidthImage *m_pictureSlot = nullptr;
    bool m_saving = false;
    bool m_loaded = false;
};
