#pragma once

#include "entity/base/goods_list_entity.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class GoodsListModel;

// The frame of the pages that change many goods of the desktop goods list at once: the chosen
// goods are the list model's selection (every goods of its query with its select-all flag), and a
// save sends one request for all of them after a question that names their number. The model
// stays the list's; the pages only read it.
class BatchEditPage : public InfoPageState
{
    Q_OBJECT
public:
    // The previews show at most this many of the chosen goods.
    static constexpr int kPreviewRows = 20;
    // From this many goods on, the question warns that the change may be slow.
    static constexpr int kSlowCount = 101;

    explicit BatchEditPage(GoodsListModel &model, QWidget *parent = nullptr);

    GoodsListModel &model() const { return m_model; }
    // The number of chosen goods: the server's count with the select-all flag.
    qint64 selectedCount() const;
    // The first kPreviewRows chosen goods, in the order they were chosen.
    QList<GoodsListData> previewGoods() const;
    // "id_list": the ids of the chosen goods in order.
    Json idList() const;
    bool editAll() const;
    // "你选择了%s个货品, [可能比较慢, ]确认进行批量修改吗？"
    QString questionText() const;

    // How a refused or failed save is told.
    enum class Failure
    {
        ClientToast, // the request client's own toast
        TipsDialog,  // a tips dialog: "批量修改失败！", a line break and the server's message
    };

protected:
    // Asks, shows the waiting box, and sends body to path with the list's query and without the
    // client's time-outs. Code 0 closes the page with true and shows successToast in the waiting
    // box's place; a refusal or a failure leaves the page open as it was. A positive code other
    // than 0 also leaves it open, with the answer's message in the waiting box's place. True when
    // the page was closed.
    QCoro::Task<bool> saveBatch(QString path, Json body, QString successToast, Failure failure = Failure::ClientToast);

    // The highlighted part of a preview row: bold, in the theme's orange.
    static QColor markColor();

private:
    GoodsListModel &m_model;
    LifeGuard m_life;
};
