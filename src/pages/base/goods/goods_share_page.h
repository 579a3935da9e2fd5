#pragma once

#include "entity/base/goods_list_price_entity.h"
#include "entity/base/price_level_entity.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/media/widgets_to_image.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

// Shares goods with customers through the firm's mini-program: a poster with the prompt, the
// goods at their share prices and the mini-program code. The user picks the price level, edits
// single prices, orders or removes goods, saves the share as a scene on the server and shares it
// as a mini-program card or as the poster's picture.
class GoodsSharePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsSharePage";
    struct Args
    {
        QList<qint64> idList;
        // A saved share scene being opened again, with the stored name of its code picture.
        std::optional<qint64> sceneId;
        std::optional<QString> codeImage;
        // Reads "idList" (a list of integers), "sceneId" (an optional integer) and "codeImage"
        // (an optional text).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // Goods shown on the poster; the rest of a longer list is still saved.
    static constexpr int kPosterGoods = 20;

    explicit GoodsSharePage(const Args &args);
    ~GoodsSharePage() override;

    const QList<qint64> &idList() const { return m_args.idList; }
    // The firm's price levels other than purchase levels, and the chosen one.
    const QList<PriceLevelData> &levelList() const { return m_levelList; }
    const std::optional<PriceLevelData> &priceLevel() const { return m_priceLevel; }
    const QList<GoodsListPriceData> &shareList() const { return m_shareList; }
    std::optional<qint64> sceneId() const { return m_sceneId; }
    const std::optional<QString> &codeImage() const { return m_codeImage; }
    const std::optional<QByteArray> &codePicture() const { return m_codePicture; }
    const QString &tips() const { return m_tips; }
    WidgetsToImageController &poster() { return m_poster; }

    // Asks for the share prices: with levelId the chosen level's, otherwise the first level's for
    // a new share or the scene's own for a reopened one. Only the latest request's answer counts.
    QCoro::Task<void> loadGoodsSharePrice(std::optional<qint64> levelId = std::nullopt);
    // Fetches the reopened scene's code picture, or makes a new code (and scene).
    QCoro::Task<void> buildACode();
    // Saves the whole share under its scene; true when the server took it.
    QCoro::Task<bool> saveSharePrice();
    // "image": the poster as a PNG file; "miniProg": the mini-program card (the desktop shows
    // its code to scan).
    QCoro::Task<void> shareTo(QString kind);
    // The mini-program page that opens the shared goods.
    QString miniProgramPath() const;

    // The level menu's choice: the new level's prices for every goods given at the start.
    void chooseLevel(int index);
    // The prompt dialog.
    QCoro::Task<void> editTips();
    // The price dialog of one goods of the share list.
    QCoro::Task<void> editPrice(int index);
    // The order sheet's choices: "置顶", "置尾", "删除" (never the last goods).
    void moveToFront(int index);
    void moveToEnd(int index);
    void removeGoods(int index);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QWidget *buildPoster();
    QWidget *buildGoodsItem(int index);
    QWidget *buildCode();
    QCoro::Task<void> openOrderSheet(int index);
    QCoro::Task<void> editSpecPrices(int index);
    QCoro::Task<void> saveFromButton();
    QCoro::Task<void> shareToPhone(QString path);

    Args m_args;
    QList<qint64> m_goodsIdList;
    QList<PriceLevelData> m_levelList;
    std::optional<PriceLevelData> m_priceLevel;
    QList<GoodsListPriceData> m_shareList;
    std::optional<qint64> m_sceneId;
    std::optional<qint64> m_newScene;
    std::optional<QString> m_codeImage;
    std::optional<QByteArray> m_codePicture;
    QString m_tips;
    int m_priceRequest = 0;
    WidgetsToImageController m_poster;
    LifeGuard m_life;
};
