#pragma once

#include "entity/base/goods_list_entity.h"
#include "model/goods_list_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "widgets/editor/text_editor.h"

// Picks the member SKUs of a combo and their quantities from the firm's goods, one row per SKU,
// searched by code or name. It starts from the combo's current members and, on "保存", hands back
// the whole selection: the starting entries first, then the SKUs in the order they were first
// changed. Leaving it any other way hands back nothing.
class ComboGoodsSelectPage : public ListPageState<GoodsListData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ComboGoodsSelectPage";
    static constexpr int kPageSize = 20;
    // A search runs once the text has rested this long.
    static constexpr int kSearchDelayMs = 200;
    struct Args
    {
        QList<GoodsListData> selection;
        // The page works on the editor's lines, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ComboGoodsSelectPage(const Args &args);

    // Opens the selector as a floating window; the selection after "保存", none when left.
    static QCoro::Task<std::optional<QList<GoodsListData>>> select(QList<GoodsListData> selection);

    // Whether a selection entry and a list row stand for the same SKU.
    static bool sameSku(const GoodsListData &a, const GoodsListData &b);

    const QList<GoodsListData> &selection() const { return m_selectList; }
    const QString &query() const { return m_query; }
    TextEditor *searchField() const { return m_search; }
    GoodsListModel &model() { return m_model; }

    // Runs fn after ms while the page lives; a one-shot timer unless replaced (tests drive it).
    std::function<void(int ms, std::function<void()> fn)> schedule;

    // The search field's text changed (also to "" by its clear button).
    void searchChanged(const QString &text);
    // "保存": the selection back to the opener, or the toast when it is empty.
    void save();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<GoodsListData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const GoodsListData &row) override;
    QWidget *buildListLastWidget() override;

private:
    // The selection entry of the row's SKU, or -1.
    qsizetype entryOf(const GoodsListData &row) const;
    void changeQty(int index, const std::function<double(double)> &change);
    void reloadFromStart();

    QList<GoodsListData> m_selectList;
    QString m_query;
    QString m_text;
    int m_pending = 0;
    GoodsListModel m_model;
    QPointer<TextEditor> m_search;
};
