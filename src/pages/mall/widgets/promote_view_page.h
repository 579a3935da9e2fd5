#pragma once

#include "entity/mall/mall_home_entity.h"
#include "util/deferred_call.h"
#include "util/json.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What a promotion widget's editor knows of a promotion: the head the tile and the preview show.
struct PromoteHead
{
    std::optional<qint64> id;
    QString name;
    QString beginDate;
    QString endDate;
    std::optional<qint64> status;
    QString dayBeginTime;
    QString dayEndTime;
    QList<Json> goods; // objects with "name", "photo", "def_price"
};

// The head of a promotion as a list row or a saved record names it: its id, name, dates, status.
template <class Row> PromoteHead promoteRowHead(const Row &r)
{
    PromoteHead h;
    h.id = r.id;
    h.name = r.name.value_or(QString());
    h.beginDate = r.beginDate.value_or(QString());
    h.endDate = r.endDate.value_or(QString());
    h.status = r.status;
    return h;
}

// The head of the promotion a widget holds: the row's head, its day times when the kind has them,
// and its goods (entries the widget could not read are left out).
template <class Widget> PromoteHead promoteWidgetHead(const Widget &w)
{
    PromoteHead h = promoteRowHead(w);
    if constexpr (requires { w.dayBeginTime; }) {
        h.dayBeginTime = w.dayBeginTime.value_or(QString());
        h.dayEndTime = w.dayEndTime.value_or(QString());
    }
    const auto add = [&h](const auto &g) {
        if constexpr (requires { g.has_value(); }) {
            if (g)
                h.goods << g->toJson();
        } else {
            h.goods << g.toJson();
        }
    };
    if constexpr (requires { w.goodsList.has_value(); }) {
        if (w.goodsList)
            for (const auto &g : *w.goodsList)
                add(g);
    } else {
        for (const auto &g : w.goodsList)
            add(g);
    }
    return h;
}

// The promotion a new-promotion page of the kind answered: a saved Info record with its id.
template <class Info> std::optional<PromoteHead> savedPromoteHead(const QVariant &answer)
{
    if (!answer.canConvert<Info>())
        return std::nullopt;
    const auto saved = answer.value<Info>();
    if (!saved.id)
        return std::nullopt;
    return promoteRowHead(saved);
}

// The first page of 100 of the firm's promotions of a kind, from the model's list call.
template <auto listCall> QCoro::Task<QList<PromoteHead>> loadPromoteHeads()
{
    QList<PromoteHead> out;
    for (const auto &r : co_await listCall(1, 100))
        out << promoteRowHead(r);
    co_return out;
}

// The editor of a home-page widget that shows one of the firm's promotions: the user picks the
// promotion from a sheet of the firm's promotions of the kind (or adds one on the spot), sets the
// goods columns and rows, and saves the link. The three kinds differ only by their Kind.
class PromoteViewPage : public InfoPageState
{
    Q_OBJECT
public:
    // When the sheet closes after the add action has opened the new-promotion page.
    enum class AddClose
    {
        always,    // whether or not a promotion was saved
        never,     // the sheet stays open
        whenSaved, // only after a saved promotion
    };

    struct Kind
    {
        QString title;        // translated
        QString choosePrompt; // the tile while no promotion is chosen, translated
        QString path;         // "mall/limit": the list is path + "/list", the link path + "/widget_info"
        int previewType = 10;
        bool markDisabled = false;   // sheet rows of a stopped promotion read "(已停用)" and are grey
        bool valueTile = false;      // the dates as the tile's value at the right instead of a second line
        bool wholeDayTimes = false;  // the preview runs from "00:00:00" to "23:59:59" each day
        bool oneCard = false;        // the tile and the steppers in one card, then the preview caption
        AddClose addClose = AddClose::always;
        std::function<QCoro::Task<QList<PromoteHead>>()> loadList; // the first page of 100
        std::function<QWidget *()> newInfoPage;
        // The promotion a new-promotion page answered, none for no answer.
        std::function<std::optional<PromoteHead>(const QVariant &)> savedPromotion;
    };

    PromoteViewPage(Kind kind, PromoteHead promotion, std::optional<MallHomeData> row, QWidget *parent = nullptr);

    const PromoteHead &promotion() const { return m_promotion; }
    const MallHomeData &homeData() const { return m_homeData; }
    const QList<PromoteHead> &promotions() const { return m_list; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QWidget *buildTile();
    QWidget *stepperRow(const QString &text, int value, int maximum, std::function<void(int)> store);
    QWidget *buildPreview();
    QWidget *sheetRow(const PromoteHead &row) const;
    void take(const PromoteHead &chosen);

    QCoro::Task<void> openSheet();
    QCoro::Task<void> loadPromoteList();
    QCoro::Task<void> addPromotion(QPointer<QWidget> sheetAnchor);
    QCoro::Task<void> savePromoteWidgetInfo();

    Kind m_kind;
    PromoteHead m_promotion;
    std::optional<qint64> m_givenHomeId;
    MallHomeData m_homeData;
    QList<PromoteHead> m_list;
    bool m_sheetOpen = false;
    bool m_saving = false;
    DeferredCall m_redraw;
};
