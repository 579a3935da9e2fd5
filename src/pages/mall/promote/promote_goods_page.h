#pragma once

#include "entity/mall/raw_goods_entity.h"
#include "util/result.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QString>
#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

#include <QLabel>
class QWidget;

// The goods a promotion takes in (kind 1) or leaves out (kind 2); kind 0: all goods. Edits a copy
// of the given ids and answers the edited list (a QList<qint64> in the QVariant) at "保存", nothing
// otherwise.
class PromoteGoodsPage : public ListPageState<RawGoodsData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PromoteGoodsPage";
    static constexpr int kPageSize = 20;
    // Kinds 1 and 2 return at most this many goods.
    static constexpr int kMaxGoods = 999;

    struct Args
    {
        QList<qint64> goodsIds;
        int kind = 1;
        // Reads "goodsIds" (a list of integers, may be absent) and "kind" (0, 1 or 2, default 1).
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PromoteGoodsPage(const Args &args);

    // The working list, in order.
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    int kind() const { return m_kind; }

    // Adds the goods picked on the multi-select page in front of the list, then reloads.
    QCoro::Task<void> addGoods();
    // "清空", after the user confirms.
    QCoro::Task<void> clearGoods();
    // The delete glyph of the row at index: no question, no reload.
    void removeRow(int index);
    // "保存": the working list back to the opener, or the kind's limit message.
    void save();

    // The parts as shown now.
    QLabel *headCount() const { return m_headCount; }
    QWidget *clearButton() const { return m_clear; }
    QWidget *addMoreButton() const { return m_addMore; }
    QWidget *addEntry() const { return m_addEntry; }
    QWidget *saveButton() const { return m_save; }

protected:
    QCoro::Task<std::optional<QList<RawGoodsData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const RawGoodsData &row) override;

private:
    void reloadFromStart();
    void redraw();

    QList<qint64> m_goodsIds;
    int m_kind = 1;

    QPointer<QLabel> m_headCount;
    QPointer<QWidget> m_clear;
    QPointer<QWidget> m_addMore;
    QPointer<QWidget> m_addEntry;
    QPointer<QWidget> m_save;
};

// How an editor's goods row reads for its scope (0 all goods, 1 taking part, 2 left out) and
// the number of listed goods.
QString promoteGoodsText(qint64 scope, qsizetype count);

// The goods page opened over an editor with its listed goods: the edited list after "保存", none
// when it was left otherwise.
QCoro::Task<std::optional<QList<qint64>>> editPromoteGoods(QList<qint64> goodsIds, int kind);
